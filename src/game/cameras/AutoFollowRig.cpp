/*
 * Finds a target by tag and eases this object toward its position and rotation. The search runs in
 * start and fixedUpdate, the movement in lateUpdate.
 */
#include "game/cameras/AutoFollowRig.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"

#include <cmath>

namespace game {

void AutoFollowRig::bind(eng::Binder<AutoFollowRig>& b) {
    b.value("autoTargetPlayer", &AutoFollowRig::autoTargetPlayer);
    b.value("moveSpeed", &AutoFollowRig::moveSpeed);
    b.value("turnSpeed", &AutoFollowRig::turnSpeed);
}

bool AutoFollowRig::lost() const {
    auto* t = target.get();
    return !t || !t->activeInHierarchy();
}

bool AutoFollowRig::FindTargetPlayer() {
    auto* found = host().findWithTag(headsetModeOn() ? "Player" : "FPS");
    // A failed search keeps the old target, so an inactive one is still followed until a
    // replacement turns up.
    if (!found) return false;
    target.reset(found);
    return true;
}

void AutoFollowRig::start() {
    if (autoTargetPlayer) FindTargetPlayer();
}

void AutoFollowRig::fixedUpdate() {
    if (autoTargetPlayer && lost()) FindTargetPlayer();
}

void AutoFollowRig::lateUpdate() {
    auto* t = target.get();
    if (!t) return;
    const float dt = host().deltaTime();
    auto& me = transform();
    // The exponential makes the easing independent of frame rate: at speed 3, a 0.02 s frame
    // covers about 5.8% of the gap, and two 0.01 s frames cover the same.
    const float kMove = 1.0f - std::exp(-moveSpeed * dt);
    me.setPosition(me.position() + (t->transform().position() - me.position()) * kMove);
    const float kTurn = 1.0f - std::exp(-turnSpeed * dt);
    me.setRotation(eng::math::slerp(me.rotation(), t->transform().rotation(), kTurn));
}

}  // namespace game
