/*
 * Places the camera from the bike's drawn position each late update, smoothing only the sideways
 * part. Once the run has ended the position is left alone and only the rotation eases toward the
 * bike.
 */
#include "content/ride/cameras/CoreFollowCamera.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"

#include <cmath>

namespace content {

void CoreFollowCamera::bind(eng::Binder<CoreFollowCamera>& b) {
    b.value("offset", &CoreFollowCamera::offset);
    b.value("lookAhead", &CoreFollowCamera::lookAhead);
    b.value("sideShare", &CoreFollowCamera::sideShare);
    b.value("sideRate", &CoreFollowCamera::sideRate);
    b.value("watchRate", &CoreFollowCamera::watchRate);
}

void CoreFollowCamera::lateUpdate() {
    auto* d = director.get();
    eng::GameObject* bike = d ? d->playerObj.get() : nullptr;
    if (!bike) return;
    // The eyes ride where the bike is drawn, so the cockpit view is as smooth as the chase views.
    const auto* body = body_.get(*bike);
    const glm::vec3 p = body ? body->drawnPosition() : bike->transform().position();
    auto& t = transform();
    const float dt = host().deltaTime();

    // An unplaced camera skips this branch, so it gets one normal placement even when the run is
    // already over.
    if (placed_ && game::GamePlayController::isGameEnded) {
        // The root stops at the crash; the visible bike tumbles on with the rear anchor.
        glm::vec3 watched = p;
        if (auto* control = control_.get(*bike)) {
            if (auto* anchor = control->backAnchor.get()) watched = anchor->transform().position();
        }
        const glm::vec3 to = watched + glm::vec3(0, 1, 0) - t.position();
        // A near-zero vector has no direction to look along.
        if (glm::dot(to, to) > 1e-6f) {
            const float k = 1.0f - std::exp(-watchRate * dt);
            t.setRotation(eng::math::slerp(t.rotation(), eng::math::lookRotation(to), k));
        }
        return;
    }

    const float wanted = p.x * sideShare;
    // The first pass snaps into place instead of sliding in from zero.
    if (!placed_) {
        sideX_ = wanted;
        placed_ = true;
    } else {
        // The exponential makes the easing independent of frame rate: rate 4 over 0.1 s closes
        // about a third of the gap.
        sideX_ += (wanted - sideX_) * (1.0f - std::exp(-sideRate * dt));
    }
    t.setPosition({sideX_ + offset.x, p.y + offset.y, p.z + offset.z});
    // Aims from the bike's full x, so a sideShare below 1 leaves the view angled slightly toward
    // it.
    t.lookAt(p + lookAhead);
}

}  // namespace content
