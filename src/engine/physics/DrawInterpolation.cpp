// Drawing bodies between their physics steps. Physics moves bodies in 0.02 s steps while frames
// come every 1/60 s or so, so a frame holds zero, one or two steps; drawn at its physics pose a
// body at constant speed would jump by 0, 1 or 2 steps' worth of motion from frame to frame.
// An interpolating body is drawn at the point between its last two step poses that the clock has
// reached, one step behind the physics and exactly as smooth as the clock. The drawn pose goes
// into the transform only while the frame is drawn; game code always sees the physics pose.

#include "engine/core/FrameHost.h"
#include "engine/physics/PhysicsInternal.h"

#include <glm/gtc/quaternion.hpp>

namespace eng {

namespace {

struct DrawnPose {
    glm::vec3 position;
    glm::quat rotation;
    bool rotated;  // the rotation differs from the transform's
};

// The transform's pose moved back by the part of the last step the clock has not reached yet.
// Measured from the transform (not the stored pose), so a move game code made since the last
// step shows at once.
DrawnPose drawnPoseOf(const detail::BodyRec& b, const Transform& t, double fraction) {
    const float a = static_cast<float>(fraction);
    const glm::vec3 eased = glm::mix(b.stepPosition[0], b.stepPosition[1], a);
    DrawnPose d{t.position() + (eased - b.stepPosition[1]), t.rotation(), false};
    if (b.stepRotation[0] != b.stepRotation[1]) {
        const glm::quat easedRotation = glm::slerp(b.stepRotation[0], b.stepRotation[1], a);
        d.rotation = glm::normalize(easedRotation * glm::inverse(b.stepRotation[1]) * t.rotation());
        d.rotated = true;
    }
    return d;
}

bool drawnEased(const detail::BodyRec* b) {
    return b && b->inWorld && b->stepPosesValid && b->owner->interpolate();
}

}  // namespace

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::setInterpolate(bool on) {
    if (interpolate_ == on) return;
    interpolate_ = on;
    if (rec_) rec_->stepPosesValid = false;  // the next step starts from where the body is
}

glm::vec3 Rigidbody::drawnPosition() const {
    if (!drawnEased(rec_)) return position();
    return drawnPoseOf(*rec_, transform(), host().clock().fixedFraction()).position;
}

glm::quat Rigidbody::drawnRotation() const {
    if (!drawnEased(rec_)) return rotation();
    return drawnPoseOf(*rec_, transform(), host().clock().fixedFraction()).rotation;
}

// ---------------------------------------------------------------- the world

void PhysicsWorld::Impl::recordStepPose(detail::BodyRec& b) {
    const Transform& t = b.owner->transform();
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    if (!b.stepPosesValid) {
        b.stepPosition[1] = p;
        b.stepRotation[1] = r;
        b.stepPosesValid = true;
    }
    b.stepPosition[0] = b.stepPosition[1];
    b.stepRotation[0] = b.stepRotation[1];
    b.stepPosition[1] = p;
    b.stepRotation[1] = r;
}

void PhysicsWorld::Impl::shiftStepPoses(detail::BodyRec& b) {
    if (!b.stepPosesValid) return;
    const Transform& t = b.owner->transform();
    const glm::vec3 p = t.position();
    const glm::quat r = t.rotation();
    // Both poses move with the teleport, so the motion between them (and the picture's easing)
    // carries on from the new place.
    b.stepPosition[0] += p - b.stepPosition[1];
    b.stepPosition[1] = p;
    if (r != b.stepRotation[1]) {
        b.stepRotation[0] = glm::normalize(r * glm::inverse(b.stepRotation[1]) * b.stepRotation[0]);
        b.stepRotation[1] = r;
    }
}

void PhysicsWorld::beforeDraw() {
    Impl& m = *impl_;
    m.drawnSwaps.clear();
    const double fraction = host_.clock().fixedFraction();
    for (auto& bp : m.bodies) {
        detail::BodyRec& b = *bp;
        if (!drawnEased(&b)) continue;
        Transform& t = b.owner->transform();
        const DrawnPose d = drawnPoseOf(b, t, fraction);
        Impl::DrawnSwap s;
        s.body = &b;
        s.localPosition = t.localPosition();
        s.localRotation = t.localRotation();
        s.rotated = d.rotated;
        s.wasWritten = t.version() == b.writtenVersion;
        if (d.rotated) t.setRotation(d.rotation);
        t.setPosition(d.position);
        m.drawnSwaps.push_back(s);
    }
}

void PhysicsWorld::afterDraw() {
    Impl& m = *impl_;
    // Back to front, so a body inside another interpolating body is put back first.
    for (auto it = m.drawnSwaps.rbegin(); it != m.drawnSwaps.rend(); ++it) {
        detail::BodyRec& b = *it->body;
        Transform& t = b.owner->transform();
        t.setLocalPosition(it->localPosition);
        if (it->rotated) t.setLocalRotation(it->localRotation);
        // The physics pose is back untouched: the next step need not read it as a teleport.
        if (it->wasWritten) b.writtenVersion = t.version();
    }
    m.drawnSwaps.clear();
}

}  // namespace eng
