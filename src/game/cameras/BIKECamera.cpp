/*
 * Places the ride camera from per-view tables indexed by the static camIndex. update eases the
 * pitch stored for view 3, and fixedUpdate applies the current view's rotation and offset before
 * it either follows the bike or drifts. The placed object is the one rig() returns, which may
 * differ from the object carrying this component.
 */
#include "game/cameras/BIKECamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "game/garage/BIKESelection.h"
#include "game/ride/GamePlayController.h"

namespace game {

eng::Ref<BIKECamera> BIKECamera::Static;
int BIKECamera::camIndex = 3;

void BIKECamera::bind(eng::Binder<BIKECamera>& b) {
    b.value("camIndex", &camIndex);
    b.value("speed", &BIKECamera::speed);
    b.value("offset", &BIKECamera::offset);
    b.getter("rigPosition", [](BIKECamera& c) { return c.rig().transform().position(); });
    b.getter("rigRotation", [](BIKECamera& c) { return c.rig().transform().eulerAngles(); });
    b.getter("view3Pitch",
             [](BIKECamera& c) { return c.camRotations.size() > 3 ? c.camRotations[3].x : 0.0f; });
    b.method("ChangeCamera", &BIKECamera::ChangeCamera);
    b.method("disableScript", &BIKECamera::disableScript);
}

// With four views, 0 gives 1, 1 gives 3, 2 gives 3 and 3 gives 0, so stepping from 0 never lands
// on view 2. A count of 0 gives 0.
int BIKECamera::nextView(int index, int count) {
    if (index == 1) index = 2;
    ++index;
    if (index > count - 1) index = 0;
    return index;
}

eng::GameObject& BIKECamera::rig() const {
    if (auto* o = thisTransform.get()) return *o;
    return gameObject();
}

void BIKECamera::awake() {
    Static.reset(this);
}

void BIKECamera::start() {
    Static.reset(this);
    // Replaces whatever speed was set before the ride, including the default in the header.
    speed = 0.225f;
}

void BIKECamera::update() {
    if (camRotations.size() > 3) {
        float& pitch = camRotations[3].x;
        // The table entry itself is changed, whichever view is active; a pitch of 44 would take
        // two seconds to reach 14.
        pitch = eng::math::moveTowards(pitch, kView3Pitch, kView3PitchRate * host().deltaTime());
    }
}

void BIKECamera::fixedUpdate() {
    // An index without a table entry leaves the previous offset in place.
    if (camIndex >= 0 && static_cast<std::size_t>(camIndex) < OffectTypes.size())
        offset = OffectTypes[static_cast<std::size_t>(camIndex)];
    auto& t = rig().transform();
    if (camIndex >= 0 && static_cast<std::size_t>(camIndex) < camRotations.size())
        t.setRotation(eng::math::euler(camRotations[static_cast<std::size_t>(camIndex)]));

    eng::GameObject* bike = targetTrans.get();
    if (!GamePlayController::isGameEnded && bike) {
        const glm::vec3 p = bike->transform().position();
        if (camIndex == 2) {
            eng::logger("cameras")->debug("Bike Z Position: {}", p.z);
            const int i = BIKESelection::BIKEIndex;
            glm::vec3 e{0.0f};
            if (i >= 0 && static_cast<std::size_t>(i) < cam2Offsetforbikes.size())
                e = cam2Offsetforbikes[static_cast<std::size_t>(i)];
            // View 2 snaps to the bike without smoothing and takes its x, whereas the other views
            // keep a fixed x from the offset.
            t.setPosition({p.x, e.y, p.z + e.z});
        } else {
            // Only z follows the bike: an offset.z of -12 puts the goal 2 units behind it.
            const glm::vec3 goal{offset.x, offset.y, p.z + offset.z / 6.0f};
            t.setPosition(eng::math::slerpVector(t.position(), goal, kFollowShare));
        }
        return;
    }

    auto& own = transform();
    // The climb moves this component's own object along world up, while the drift moves the rig
    // along its own forward axis.
    if (own.position().y < kDriftHeight) own.translate({0.0f, kClimbStep, 0.0f}, eng::Space::World);
    t.translate({0.0f, 0.0f, speed}, eng::Space::Self);
}

void BIKECamera::ChangeCamera() {
    camIndex = nextView(camIndex, static_cast<int>(OffectTypes.size()));
    eng::logger("cameras")->info("ride camera: view {}", camIndex);
}

void BIKECamera::disableScript() {
    if (auto* bike = targetTrans.get()) transform().lookAt(bike->transform().position());
    speed = 0.3f;
}

}  // namespace game
