/*
 * Picks the selected bike once in awake, then reads its controller and the current speed every
 * frame to redraw the dashboard. BIKESelection::BIKEIndex must be set before awake, because this
 * class does not choose its target again. start fetches the bike's components, and update looks
 * the body up anew each frame. restTime links update and RestBike: one counts it down, the other
 * waits for zero. While target is empty, update returns at once, so both the dashboard and the
 * cooldown stand still.
 */
#include "game/cameras/BikeCamera.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Label.h"
#include "game/garage/BIKESelection.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"
#include "game/ride/playerBIKEControl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

bool BikeCamera::devKeysEnabled = false;

void BikeCamera::bind(eng::Binder<BikeCamera>& b) {
    b.value("devKeysEnabled", &devKeysEnabled);
    b.value("Switch", &BikeCamera::Switch);
    b.value("gearst", &BikeCamera::gearst);
    b.value("thisAngle", &BikeCamera::thisAngle);
    b.value("restTime", &BikeCamera::restTime);
    b.method("RestBike", &BikeCamera::RestBike);
    b.method("CameraSwitch", &BikeCamera::CameraSwitch);
}

namespace {

bool headset() {
    return headsetModeOn();
}

}  // namespace

// Switch equal to 2 or headset mode picks the headset set. A set with fewer than two textures is
// skipped whole, so the materials keep what they had.
void BikeCamera::applyTextures() {
    const auto& set = (Switch == 2 || headset()) ? VRHelmetNRider : defaultHelmentNRider;
    if (set.size() < 2) return;
    if (matHelmet) matHelmet->setMainTexture(set[0]);
    if (matRider) matRider->setMainTexture(set[1]);
}

void BikeCamera::takeTarget() {
    auto* t = target.get();
    if (!t) return;
    bikeScript.reset(t->getComponent<playerBIKEControl>());
    myRigidbody.reset(t->getComponent<eng::Rigidbody>());
}

void BikeCamera::awake() {
    const int i = BIKESelection::BIKEIndex;
    // An index outside the list leaves target as the scene set it.
    if (i >= 0 && static_cast<std::size_t>(i) < bikes.size())
        target = bikes[static_cast<std::size_t>(i)];
    applyTextures();
}

void BikeCamera::start() {
    takeTarget();
    Switch = 2;
}

void BikeCamera::update() {
    auto* t = target.get();
    if (!t) return;
    myRigidbody.reset(t->getComponent<eng::Rigidbody>());
    if (!bikeScript) bikeScript.reset(t->getComponent<playerBIKEControl>());
    const auto* input = eng::current<eng::ControlInput>();
    if (input && devKeysEnabled) {
        if (input->keyDown(eng::ControlInput::keyFromName("G"))) RestBike();
        if (input->keyDown(eng::ControlInput::keyFromName("R"))) {
            if (auto* scenes = eng::SceneDirector::current()) {
                eng::logger("cameras")->info("developer key R: reloading the scene");
                scenes->load(std::to_string(scenes->currentIndex()));
            }
        }
    }
    // RestBike tests restTime against exactly 0, so the countdown has to land on it: moveTowards
    // stops at its goal, so 0.01 left with a 0.02 frame gives 0, not -0.01.
    restTime = eng::math::moveTowards(restTime, 0.0f, host().deltaTime());
    ShowBikeUI();
    if (input && input->keyDown(eng::ControlInput::keyFromName("C"))) ++Switch;
    Switch = 2;
}

void BikeCamera::RestBike() {
    if (restTime != 0.0f) return;
    auto* body = myRigidbody.get();
    auto* t = target.get();
    if (!body || !t) return;
    body->addForce(glm::vec3(0.0f, 1.0f, 0.0f) * kRestForce);
    // Only the heading survives: pitch 10, yaw 90, roll 45 becomes 0, 90, 0.
    const float yaw = t->transform().eulerAngles().y;
    body->moveRotation(eng::math::euler({0.0f, yaw, 0.0f}));
    restTime = kRestCooldown;
}

void BikeCamera::ShowBikeUI() {
    const float speedNow = playerBIKEControl::CurrentBikeSpeed;
    if (auto* s = bikeScript.get()) gearst = s->currentGear;
    if (auto* l = BikeUI.speedTextui.get())
        l->text = std::to_string(static_cast<long>(std::trunc(speedNow)));
    if (auto* l = BikeUI.GearTextui.get()) {
        // A gear number needs both gear 1 or higher and speed above 1. Moving in gear 0 or below
        // shows R, and at speed 1 or less N appears whatever the gear.
        if (gearst >= 1 && speedNow > 1.0f) {
            l->color = {0.0f, 1.0f, 0.0f, 1.0f};
            l->text = std::to_string(gearst);
        } else if (speedNow > 1.0f) {
            l->color = {1.0f, 0.0f, 0.0f, 1.0f};
            l->text = "R";
        } else {
            l->color = {1.0f, 1.0f, 1.0f, 1.0f};
            l->text = "N";
        }
    }
    thisAngle = std::clamp(thisAngle, -180.0f, 90.0f);
    if (auto* needle = BikeUI.tachometerNeedleUI.get())
        needle->transform().setRotation(eng::math::euler({0.0f, 0.0f, -thisAngle}));
}

void BikeCamera::CameraSwitch() {
    ++Switch;
    applyTextures();
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

float BikeCamera::AdjustLineOfSight(glm::vec3 origin, glm::vec3 direction) const {
    if (lineOfSightMask == 0) return distance;
    auto* world = eng::PhysicsWorld::current();
    if (!world) return distance;
    for (const auto& hit : world->raycastAll(origin, direction, distance, false)) {
        const int layer = hit.gameObject ? hit.gameObject->layer() : 0;
        // The upper bound keeps the shift inside a signed int's positive range, so layer 31 never
        // matches. With mask 5, layer 2 gives 4 and matches, while layer 1 gives 2 and does not.
        if (layer >= 0 && layer < 31 && (lineOfSightMask & (1 << layer))) return hit.distance;
    }
    return distance;
}

}  // namespace game
