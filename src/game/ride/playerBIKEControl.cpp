/*
 * Runs the bike as a two-state machine. While it is live, update() first settles the nitrous
 * effects and then steers and drives the rigid body from the speed and brake values held by
 * btnRace. A hit on traffic or the strongest dynamite stops the body, raises gameEnded and
 * switches to the dead state, where only the fall-down animation is stepped. Trigger contacts
 * handle the pickups and weaker dynamite. Position, fuel and the speed multiplier are class-wide,
 * so other components read them without a reference to the bike.
 */
#include "game/ride/playerBIKEControl.h"
#include "game/ride/RideSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/CameraModes.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/coinControl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace game {

// These values outlive a single bike: awake() refills the fuel and onEnable() resets the
// multiplier, while the speed and position keep their last values until playerIFixedUpdate()
// writes them again.
float playerBIKEControl::CurrentBikeSpeed = 0.0f;
float playerBIKEControl::bikeFuel = 100.0f;
float playerBIKEControl::isDoubleSpeed = 1.0f;
glm::vec3 playerBIKEControl::thisPosition{0.0f};
eng::Event<> playerBIKEControl::gameEnded;
eng::Event<> playerBIKEControl::switchOnMagnetPower;
eng::Event<> playerBIKEControl::switchOFFMagnetPower;

using ride::nameOf;
using ride::rideLog;
using ride::settingInt;

namespace {

// The first element of a stat triple; 0 (the lowest row of every table) when it is unreadable.
float firstOf(const std::vector<float>& triple) {
    return triple.empty() ? 0.0f : triple.front();
}

}  // namespace

void playerBIKEControl::bind(eng::Binder<playerBIKEControl>& b) {
    b.value("CurrentBikeSpeed", &CurrentBikeSpeed);
    b.value("bikeFuel", &bikeFuel);
    b.value("isDoubleSpeed", &isDoubleSpeed);
    b.value("thisPosition", &thisPosition);
    b.value("turnSpeed", &playerBIKEControl::turnSpeed);
    b.value("bikeSpeedMax", &playerBIKEControl::bikeSpeedMax);
    b.value("tilt", &playerBIKEControl::tilt);
    b.value("limits", &playerBIKEControl::limits);
    b.value("wheelSpeed", &playerBIKEControl::wheelSpeed);
    b.value("currentGear", &playerBIKEControl::currentGear);
    b.value("magnetPowerTime", &playerBIKEControl::magnetPowerTime);
    b.value("isbikefalldown", &playerBIKEControl::isbikefalldown);
    b.value("ControlType", &playerBIKEControl::ControlType);
    b.value("brakeMax", &playerBIKEControl::brakeMax);
    b.value("currentState", &playerBIKEControl::currentState);
    b.value("rotateDir", &playerBIKEControl::rotateDir);
    b.value("isUsingNitrous", &playerBIKEControl::isUsingNitrous);
    b.getter("Back_RotationTarget",
             [](playerBIKEControl& p) { return eng::math::eulerAngles(p.Back_RotationTarget); });
    b.getter("back_currentRotation",
             [](playerBIKEControl& p) { return eng::math::eulerAngles(p.back_currentRotation); });
    b.getter("carBody", [](playerBIKEControl& p) { return nameOf(p.carBody); });
    b.getter("wheelObjs", [](playerBIKEControl& p) {
        std::vector<std::string> names;
        for (const auto& w : p.wheelObjs)
            names.push_back(nameOf(w));
        return names;
    });
    b.getter("thisTrans", [](playerBIKEControl& p) { return nameOf(p.thisTrans); });
    b.getter("particleParent", [](playerBIKEControl& p) { return nameOf(p.particleParent); });
    b.getter("smokeTrail", [](playerBIKEControl& p) { return nameOf(p.smokeTrail); });
    b.getter("backAnchor", [](playerBIKEControl& p) { return nameOf(p.backAnchor); });
    // bringBikeToGround and EndMagnetPower are also the names this class passes to schedule(), so
    // renaming either here means changing the matching call.
    b.method("bringBikeToGround", &playerBIKEControl::bringBikeToGround);
    b.method("BikeCrashScnarionDynamite", &playerBIKEControl::BikeCrashScnarionDynamite);
    b.method("showNitrousParticle", &playerBIKEControl::showNitrousParticle);
    b.method("hideNitrousParticle", &playerBIKEControl::hideNitrousParticle);
    b.method("EndMagnetPower", &playerBIKEControl::EndMagnetPower);
    b.method("switchoffmagnet", &playerBIKEControl::switchoffmagnet);
}

void playerBIKEControl::awake() {
    bikeFuel = 100.0f;
}

void playerBIKEControl::onEnable() {
    // Five chances in eight to fall to the left.
    rotateDir = host().random().range(-4, 3) < 1 ? -1.0f : 1.0f;
    tilt = 2.0f * tilt;
    thisTrans = &gameObject();

    // The effects are found among the active objects only, so the template keeps them active
    // and the first frames switch them off.
    struct Walk {
        playerBIKEControl& self;
        void visit(eng::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            // A later match replaces an earlier one, so the last active object in depth-first
            // order whose name contains the word is kept. Either reference can stay empty, which
            // is why its users test it first.
            if (o.name().find("Effect") != std::string::npos) self.particleParent = &o;
            if (o.name().find("Smoke Trail") != std::string::npos) self.smokeTrail = &o;
            for (auto* child : o.children())
                visit(*child);
        }
    };
    Walk{*this}.visit(gameObject());

    isDoubleSpeed = 1.0f;
}

void playerBIKEControl::start() {
    if (auto* hud = UIControl::Static.get()) {
        ControlType = hud->GetControllType();
    } else {
        rideLog()->error("bike: no HUD in the scene; the bike will not steer");
    }
    SetBikeConfiguration();
}

// Each bound is inclusive and the first one that fits wins: 0.65 misses 0.6, fits 0.7 and gives
// 5.5. A stat above 1 keeps the current value.
float playerBIKEControl::speedLevelFor(float s, float current) {
    if (s <= 0.5f) return 5.0f;
    if (s <= 0.6f) return 5.2f;
    if (s <= 0.7f) return 5.5f;
    if (s <= 0.8f) return 5.8f;
    if (s <= 0.9f) return 6.0f;
    if (s <= 1.0f) return 6.2f;
    return current;
}

// The top two steps share a result, so 0.75 and 0.95 both give 4, while 0.65 gives 3.
float playerBIKEControl::brakeDivisorFor(float b, float current) {
    if (b <= 0.6f) return 2.0f;
    if (b <= 0.7f) return 3.0f;
    if (b <= 0.8f) return 4.0f;
    if (b <= 1.0f) return 4.0f;
    return current;
}

// The result scales the whole velocity in playerIFixedUpdate(), so better handling raises forward
// speed as well as sideways speed. A stat of 0.4 gives 25.
float playerBIKEControl::turnSpeedFor(float h, float current) {
    if (h <= 0.2f) return 22.0f;
    if (h <= 0.3f) return 24.0f;
    if (h <= 0.5f) return 25.0f;
    if (h <= 1.0f) return 26.0f;
    return current;
}

void playerBIKEControl::SetBikeConfiguration() {
    float s = 0;
    float b = 0;
    float h = 0;
    // The stats are read in turn, so a failure keeps those already read and leaves the rest at 0.
    // If the brake read throws, the speed level stands, while brake and handling fall to 2 and 22.
    try {
        if (!bikeConfig) bikeConfig = std::make_unique<BikeConfiguration>();
        const int index = BIKESelection::BIKEIndex;
        s = firstOf(bikeConfig->GetBikeSpeed(index));
        b = firstOf(bikeConfig->GetBikeBrake(index));
        h = firstOf(bikeConfig->GetBikeHandling(index));
    } catch (const std::exception& e) {
        rideLog()->error("bike: stats unreadable ({}); riding on the lowest levels", e.what());
    }
    bikeSpeedMax = speedLevelFor(s, bikeSpeedMax);
    // btnRace keeps its own copies of the speed and brake limits, so both places have to be
    // written whenever the configuration changes.
    btnRace::bikeSpeedMax = bikeSpeedMax;
    brakeMax = brakeDivisorFor(b, brakeMax);
    btnRace::bikeBrakeMax = brakeMax;
    turnSpeed = turnSpeedFor(h, turnSpeed);
}

void playerBIKEControl::update() {
    switch (currentState) {
        case playerstates::playerLive:
            // LiveUpdate() runs only in this state, so after a crash isUsingNitrous keeps the
            // value of the last live frame, and fallDownStep() relies on that.
            LiveUpdate();
            playerIFixedUpdate();
            break;
        case playerstates::Playerdead:
            fallDownStep();
            break;
    }
}

void playerBIKEControl::LiveUpdate() {
    if (!CameraModes::fpsmode) {
        if (auto* anchor = backAnchor.get()) {
            auto& t = anchor->transform();
            // The anchor covers a fixed fraction of the remaining turn each frame, whatever the
            // frame time. It heads for the target set in the previous frame, because the nitrous
            // methods below choose the new one afterwards.
            t.setRotation(eng::math::nlerp(t.rotation(), back_currentRotation, kAnchorEase));
        }
    }
    auto* nitrous = NitrousIndicator::Static.get();
    if (nitrous && nitrous->isNitrousOn) {
        showNitrousParticle();
    } else {
        hideNitrousParticle();
    }
}

void playerBIKEControl::showNitrousParticle() {
    if (auto* effect = particleParent.get()) effect->setActive(true);
    if (auto* sound = SoundController::Static.get()) {
        if (auto* boost = sound->boostAudioControl.get()) boost->setEnabled(true);
    }
    // With camera 2 the target is left alone, so the anchor keeps the level pose that
    // hideNitrousParticle() last set.
    if (BIKECamera::camIndex != 2) back_currentRotation = Back_RotationTarget;
    if (auto* hud = UIControl::Static.get()) hud->neddleIndex = 2;
    isUsingNitrous = true;
}

void playerBIKEControl::hideNitrousParticle() {
    if (auto* effect = particleParent.get()) effect->setActive(false);
    isUsingNitrous = false;
    // The identity rotation is the level pose; LiveUpdate() eases the anchor back to it instead of
    // snapping.
    back_currentRotation = glm::quat(1, 0, 0, 0);
    if (auto* sound = SoundController::Static.get()) {
        if (auto* boost = sound->boostAudioControl.get()) boost->setEnabled(false);
    }
}

// Control type 2 returns the input axis as it is, type 1 reads the headset or the accelerometer
// and doubles the result, and other types give 0, so the bike runs straight.
float playerBIKEControl::steering(float dt) const {
    float v = 0;
    float k = 0;
    if (ControlType == 2) {
        auto* input = eng::current<eng::ControlInput>();
        return input ? input->axis("Horizontal") : 0.0f;
    }
    if (ControlType != 1) return 0.0f;
    if (storedHeadsetSwitch() != 0) {
        const float y = btnRace::bikeMovement;
        // Wraps the angle to a signed turn around zero before scaling: 350 becomes 530, then 170,
        // then -10, and gives -0.1, while 20 gives 0.2.
        v = (eng::math::fmodSigned(y + 180.0f, 360.0f) - 180.0f) / 100.0f;
        k = 100.0f;
    } else {
        auto* input = eng::current<eng::ControlInput>();
        const glm::vec3 a = input ? input->acceleration() : glm::vec3(0.0f);
        const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        // Dividing by the length leaves only the direction of the tilt, so a harder shake does not
        // steer more. The threshold avoids dividing by zero when there is no reading.
        v = length > 0.00001f ? a.x / length : 0.0f;
        k = 10.0f;
    }
    // Pulls the reading toward full lock; nothing carries over from the last frame.
    const float t = eng::math::clamp01(dt / k);
    // With dt 0.02 and k 10, t is 0.002, so a reading of 0.5 becomes 0.501 and is returned as
    // 1.002. A reading inside the dead band is not zeroed; it only misses the pull.
    if (v < -kSteerDeadBand) {
        v = v + (-1.0f - v) * t;
    } else if (v > kSteerDeadBand) {
        v = v + (1.0f - v) * t;
    }
    return 2.0f * v;
}

void playerBIKEControl::playerIFixedUpdate() {
    const float dt = host().deltaTime();
    auto* body = bodyCache_.get(gameObject());
    auto* sound = SoundController::Static.get();

    // The position is published before anything below can return early, so the coins still have a
    // target when the rigid body is missing.
    if (auto* root = thisTrans.get()) thisPosition = root->transform().position();

    if (UIControl::isBrakesOn) {
        if (auto* hud = UIControl::Static.get()) hud->neddleIndex = 1;
        if (auto* smoke = smokeTrail.get()) smoke->setActive(true);
        if (sound) {
            sound->playBrakeSound();
            sound->reduceVol(0.05f);
        }
    } else {
        SoundController::_tempVol = 1.0f;
        if (auto* smoke = smokeTrail.get()) smoke->setActive(false);
    }

    const float v = steering(dt);

    for (auto& wheel : wheelObjs) {
        if (auto* w = wheel.get()) w->transform().rotate({-wheelSpeed * dt, 0.0f, 0.0f});
    }

    if (auto* motor = motorCache_.get(gameObject())) {
        // A speed value of 3 gives a pitch of 0.5; standing still gives 0.1, and from 5.4 upward
        // the pitch stays at 0.9.
        motor->setPitch(std::clamp(btnRace::bikeSpeedValue / 6.0f, 0.1f, 0.9f));
    }

    if (!body) {
        rideLog()->error("bike: no rigid body on '{}'", gameObject().name());
        return;
    }
    // Read before the velocity is overwritten below, so this is the speed the body really had
    // after the last physics step, not the one being requested.
    CurrentBikeSpeed = body->velocity().z;
    // The brake value divides the speed, so it must not be 0. With speed 5, multiplier 1, brake 2
    // and turnSpeed 22, the forward velocity is 2.5 × 22 = 55.
    const float forward = btnRace::bikeSpeedValue * isDoubleSpeed / btnRace::bikeBrakeValue;
    body->setVelocity(glm::vec3(v, 0.0f, forward) * turnSpeed);

    if (limits.size() >= 2) {
        const glm::vec3 p = body->position();
        // The limits are the lowest and highest X, in that order, as std::clamp requires. Writing
        // Y as 0 every live frame holds the bike at road height.
        body->setPosition({std::clamp(p.x, limits[0], limits[1]), 0.0f, p.z});
    } else {
        rideLog()->error("bike: 'limits' needs two entries");
    }

    // Camera 2 gets no body lean. The lean has to stay the last step, since anything placed after
    // this return would be skipped for that camera.
    if (BIKECamera::camIndex == 2) return;

    // Rounding to tenths keeps small steering jitter from moving the body: 0.37 leans as 0.4, and
    // 0.04 does not lean at all.
    const float r = static_cast<float>(eng::math::roundHalfEven(v * 10.0f)) / 10.0f;
    const float lean = r * tilt * kLeanDegrees;
    if (auto* body3d = carBody.get())
        body3d->transform().setRotation(eng::math::euler({0, 0, lean}));
}

void playerBIKEControl::shakeCamera() {
    if (headsetModeOn()) return;
    eng::GameObject* target = nullptr;
    if (CameraModes::fpsmode) {
        target = host().findWithTag("FPS");
    } else if (auto* camera = eng::Camera::main()) {
        target = &camera->gameObject();
    }
    auto* tweener = eng::Tweener::current();
    if (!target || !tweener) {
        rideLog()->warn("crash: no camera to shake");
        return;
    }
    tweener->shakePosition(*target, {1.0f, 1.0f, 1.0f}, {.duration = 1.6});
}

void playerBIKEControl::onCollisionEnter(eng::Collision& contact) {
    // The state leaves playerLive at the end of this method, so further contacts with traffic
    // cannot end the run a second time.
    if (currentState != playerstates::playerLive) return;
    if (!contact.collider) return;
    if (contact.collider->gameObject().tag().find("trafficCar") == std::string::npos) return;
    // The vehicle is the body's object when the collider sits below it.
    eng::GameObject& vehicle =
        contact.rigidbody ? contact.rigidbody->gameObject() : contact.collider->gameObject();
    rideLog()->info("crash into '{}'", vehicle.name());

    btnRace::bikeSpeedValue = 0.0f;
    wheelSpeed = 0.0f;
    turnSpeed = 0.0f;
    host().setTimeScale(kCrashTimeScale);
    auto* body = getComponent<eng::Rigidbody>();
    if (body) body->setVelocity(glm::vec3(0.0f));
    isDoubleSpeed = 1.0f;
    // The flag is set before the event is raised, so a listener that reads it already sees the run
    // as ended.
    GamePlayController::isGameEnded = true;
    gameEnded.raise();
    shakeCamera();
    // Freezing comes after the velocity is cleared and keeps physics from pushing the wreck about;
    // the visible fall is made by tweens on the rear anchor.
    if (body) body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
    if (auto* sound = SoundController::Static.get()) {
        sound->swithAudioSources(sound->BIKECrashSound);
        if (auto* boost = sound->boostAudioControl.get()) boost->setEnabled(false);
    }

    vehicle.sendMessage("StopCar");
    // The draw includes both ends, so the vehicle turns to -25, 0 or 25 degrees.
    const int n = host().random().range(-1, 1);
    if (auto* tweener = eng::Tweener::current()) {
        tweener->rotateTo(vehicle, {0.0f, 25.0f * static_cast<float>(n), 0.0f}, {.duration = 1.0});
    }

    currentState = playerstates::Playerdead;
    if (auto* collider = getComponent<eng::Collider>()) collider->setEnabled(false);
    if (auto* motor = getComponent<eng::AudioSource>()) motor->setPitch(kCrashPitch);
}

// Ends the run with the same steps as onCollisionEnter(), but with no vehicle to stop or turn. A
// change to what a crash does has to be made in both methods.
void playerBIKEControl::BikeCrashScnarionDynamite() {
    if (currentState != playerstates::playerLive) return;
    rideLog()->info("crash on dynamite");
    btnRace::bikeSpeedValue = 0.0f;
    wheelSpeed = 0.0f;
    turnSpeed = 0.0f;
    auto* body = getComponent<eng::Rigidbody>();
    if (body) body->setVelocity(glm::vec3(0.0f));
    isDoubleSpeed = 1.0f;
    GamePlayController::isGameEnded = true;
    gameEnded.raise();
    shakeCamera();
    host().setTimeScale(kCrashTimeScale);
    if (body) body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
    if (auto* sound = SoundController::Static.get()) {
        sound->swithAudioSources(sound->BIKECrashSound);
        if (auto* boost = sound->boostAudioControl.get()) boost->setEnabled(false);
    }
    if (auto* motor = getComponent<eng::AudioSource>()) motor->setPitch(kCrashPitch);
    currentState = playerstates::Playerdead;
    if (auto* collider = getComponent<eng::Collider>()) collider->setEnabled(false);
}

void playerBIKEControl::fallDownStep() {
    // update() calls this every frame after a crash, and the flag lets it act once. It is cleared
    // before the checks below, so a missing anchor is logged a single time rather than on each
    // frame.
    if (!isbikefalldown) return;
    isbikefalldown = false;
    auto* anchor = backAnchor.get();
    auto* tweener = eng::Tweener::current();
    if (!anchor || !tweener) {
        rideLog()->error("crash: no rear anchor or tweener for the fall-down");
        return;
    }
    const glm::vec3 P = thisTrans ? thisTrans->transform().position() : glm::vec3(0.0f);
    const float R = rotateDir;
    if (isUsingNitrous) {
        // A crash under nitrous somersaults first, then comes down and slides.
        tweener->rotateTo(*anchor, {180.0f * R, 0.0f, 0.0f}, {.duration = 1.0});
        // With the bike at (2, 0, 500) and rotateDir -1, the anchor flies to (-8, 30, 600); the
        // branch without nitrous ends at (-8, 0, 600).
        tweener->moveTo(*anchor, P + glm::vec3(10.0f * R, 30.0f, 100.0f), {.duration = 2.0});
        schedule("bringBikeToGround", 0.3);
    } else {
        tweener->rotateTo(*anchor, {0.0f, 50.0f * R, 70.0f * R}, {.duration = 1.0});
        tweener->moveTo(*anchor, P + glm::vec3(10.0f * R, 0.0f, 100.0f), {.duration = 2.0});
    }
}

void playerBIKEControl::bringBikeToGround() {
    auto* anchor = backAnchor.get();
    auto* tweener = eng::Tweener::current();
    if (anchor && tweener) {
        const glm::vec3 P = thisTrans ? thisTrans->transform().position() : glm::vec3(0.0f);
        tweener->moveTo(*anchor, P + glm::vec3(0.0f, 90.0f * rotateDir, 60.0f), {.duration = 1.5});
    }
    // Setting the flag again while clearing nitrous sends the next fallDownStep() into its
    // sideways slide. That branch schedules nothing, so the sequence ends there.
    isbikefalldown = true;
    isUsingNitrous = false;
}

// ---------------------------------------------------------------- pickups and hazards

void playerBIKEControl::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    const std::string& tag = o.tag();
    const std::string& name = o.name();
    auto has = [](const std::string& text, const char* word) {
        return text.find(word) != std::string::npos;
    };
    auto play = [](eng::AudioClipPtr SoundController::*clip) {
        if (auto* sound = SoundController::Static.get()) {
            sound->swithAudioSources(sound->*clip);
        } else {
            rideLog()->warn("pickup: no sound controller");
        }
    };

    if (has(tag, "coin")) {
        if (auto* coin = o.getComponent<coinControl>()) coin->moveToPlayer = true;
        // The coin keeps flying to the bike with no trigger left to touch again.
        host().destroy(other);
        // The coin is counted at the touch, not on arrival, so one still flying when the crash
        // removes it stays in the total.
        GamePlayController::collectedCoinsCounts += 1;
    } else if (has(name, "Magnet")) {
        host().destroy(o);
        switchOnMagnetPower.raise();
        const int bought = settingInt(keys::kMagnetCount.data(), keys::kMagnetCountDefault);
        // The stored count adds whole seconds to the base time: a base of 10 and a count of 3 end
        // the power after 13.
        schedule("EndMagnetPower", magnetPowerTime + static_cast<float>(bought));
        play(&SoundController::pickUpSound);
    } else if (has(name, "InstantNitrous")) {
        host().destroy(o);
        NitrousIndicator::NitrousCount += kInstantNitrous;
        play(&SoundController::pickUpSound);
    } else if (has(tag, "Dynamite100")) {
        play(&SoundController::dynamiteSound);
        // The effect takes its position from the hazard, so it is placed before the hazard is
        // destroyed.
        explodeAt(o);
        host().destroy(o);
        BikeCrashScnarionDynamite();
    } else if (has(tag, "Dynamite50") || has(tag, "Dynamite25")) {
        play(&SoundController::dynamiteSound);
        explodeAt(o);
        // The fuel is not held at zero: 20 left and a loss of 50 gives -30, so a test for an empty
        // tank has to accept negative values.
        bikeFuel -= has(tag, "Dynamite50") ? 50.0f : 25.0f;
        host().destroy(o);
    } else if (has(tag, "Fuel")) {
        play(&SoundController::gasPickup);
        bikeFuel += kFuelCan;
        host().destroy(o);
    }
}

void playerBIKEControl::explodeAt(const eng::GameObject& hazard) {
    // A bike without the effect only logs a warning, and the caller still applies the damage.
    if (!explosionParticle) {
        rideLog()->warn("dynamite: the bike has no explosion effect");
        return;
    }
    host().instantiate(explosionParticle, hazard.transform().position(), glm::quat(1, 0, 0, 0));
}

void playerBIKEControl::EndMagnetPower() {
    // Each listening coin answers by restoring its own box and clearing the shared magnet flag.
    switchOFFMagnetPower.raise();
}

void playerBIKEControl::switchoffmagnet() {
    EndMagnetPower();
}

}  // namespace game
