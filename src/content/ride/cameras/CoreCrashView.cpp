/*
 * Blends a pivot from rest to a lifted pose that faces the bike, with share_ as the progress. Late
 * updates in the dead state advance it; any other state, or having no bike, snaps pivot and lens
 * back at once.
 */
#include "content/ride/cameras/CoreCrashView.h"

#include "engine/core/FrameHost.h"
#include "engine/render/Camera.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace content {

void CoreCrashView::bind(eng::Binder<CoreCrashView>& b) {
    b.getter("watching", [](CoreCrashView& v) { return v.watching(); });
}

void CoreCrashView::lateUpdate() {
    auto* cam = camera.get();
    // A negative value means the lens is not read yet; it must be taken before the narrowing below
    // changes it.
    if (cam && baseFov_ < 0.0f) baseFov_ = cam->fieldOfView;
    eng::GameObject* bike = director ? director->playerObj.get() : nullptr;
    const auto* control = bike ? control_.get(*bike) : nullptr;
    if (!control || control->currentState != game::playerstates::Playerdead) {
        if (share_ > 0.0f) {
            share_ = 0.0f;
            transform().setLocalPosition(glm::vec3(0.0f));
            transform().setLocalRotation(glm::quat(1, 0, 0, 0));
            if (cam) cam->fieldOfView = baseFov_;
        }
        return;
    }
    // Real time: the crash runs at half speed, and the view should not lag for it.
    const float dt = static_cast<float>(host().clock().unscaledDelta);
    share_ = std::min(1.0f, share_ + dt * kWatchRate);
    const float ease = share_ * share_ * (3.0f - 2.0f * share_);

    // The visible bike is whatever of it the fall-down moves: the deepest child it has.
    eng::GameObject* shown = control->backAnchor.get();
    const glm::vec3 target =
        (shown ? shown->transform().position() : bike->transform().position()) +
        glm::vec3(0.0f, 0.8f, 0.0f);
    // Lifted before the eye is read, so the aim starts from the raised position.
    transform().setLocalPosition({0.0f, kLift * ease, 0.0f});
    const glm::vec3 eye = transform().position();
    const glm::vec3 to = target - eye;
    const float distance = glm::length(to);
    // Too close for a steady direction, so turn and lens keep their last values.
    if (distance < 0.5f) return;
    transform().lookAt(target);
    const glm::quat local = transform().localRotation();
    // The full turn is scaled back from rest by ease, so nothing accumulates between frames.
    transform().setLocalRotation(glm::slerp(glm::quat(1, 0, 0, 0), local, ease));
    if (cam) {
        const float narrow = std::clamp(distance / kNarrowAt, 0.0f, 1.0f);
        // With a base of 60, distance 50 and full ease, the lens is 39 degrees.
        cam->fieldOfView = baseFov_ + (kNarrowFov - baseFov_) * narrow * ease;
    }
}

}  // namespace content
