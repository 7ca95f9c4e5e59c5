/*
 * Passes a component's body settings and motion requests on to a Bullet body that the physics
 * world owns through a record. Enabling attaches the component to its host's world, and disabling
 * or destroying detaches it. While the record is live, motion is read from and written to Bullet;
 * otherwise reads fall back on the stored velocities and the transform. Mass, gravity, kinematic,
 * constraint and continuous-detection changes are stored first and then rebuild the body from its
 * record.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <cmath>

namespace eng {

namespace {

// A record can exist while its body is out of the world, so a non-null rec_ alone is not enough to
// touch the Bullet body.
bool live(const detail::BodyRec* b) {
    return b && b->inWorld;
}

// Non-finite input from game code is logged and ignored.
bool usable(const glm::vec3& v, const Rigidbody& rb, const char* what) {
    // One test covers three components: a NaN or infinity survives the addition, and opposite
    // infinities add up to NaN.
    if (std::isfinite(v.x + v.y + v.z)) return true;
    logger("physics")->warn("rigidbody on '{}' given a non-finite {}; ignored",
                            rb.gameObject().name(), what);
    return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->impl_->detachBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld* w = PhysicsWorld::of(host());
    if (!w) {
        // Shared by every rigidbody in the process, so only the first one enabled without a world
        // is logged.
        static bool warned = false;
        if (!warned) {
            warned = true;
            logger("physics")->warn("rigidbody on '{}' enabled with no physics world; it stays out",
                                    gameObject().name());
        }
        return;
    }
    if (!rec_) w->impl_->attachBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl_->detachBody(*this);
}

void Rigidbody::settingsChanged() {
    if (rec_) world_->impl_->rebuildBody(*rec_);
}

glm::vec3 Rigidbody::velocity() const {
    if (!live(rec_)) return velocity_;
    world_->impl_->settleVelocity(*rec_);
    return toGlm(rec_->body->getLinearVelocity());
}

// The value is stored even for a kinematic or absent body; setKinematic(false) later hands it to
// Bullet. Multiplying by the linear factor drops blocked axes: (3, 2, 0) with factor (1, 0, 1)
// becomes (3, 0, 0).
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!usable(v, *this, "velocity")) return;
    velocity_ = v;
    if (!live(rec_) || kinematic_) return;
    rec_->body->setLinearVelocity(toBt(v) * rec_->body->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!live(rec_)) return angularVelocity_;
    world_->impl_->settleVelocity(*rec_);
    return toGlm(rec_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!usable(w, *this, "angular velocity")) return;
    angularVelocity_ = w;
    if (!live(rec_) || kinematic_) return;
    rec_->body->setAngularVelocity(toBt(w) * rec_->body->getAngularFactor());
}

glm::vec3 Rigidbody::position() const {
    if (!live(rec_)) return transform().position();
    const btTransform& pose = rec_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the offset is turned into world space and taken
    // off. With offset (0, 1, 0), a quarter turn about z and the body at (4, 0, 0), the object is
    // at (5, 0, 0).
    return toGlm(pose.getOrigin()) - toGlm(pose.getRotation()) * rec_->comOffset;
}

void Rigidbody::setPosition(const glm::vec3& p) {
    if (!usable(p, *this, "position")) return;
    // Written first, because teleportBody is given only the record and no pose.
    transform().setPosition(p);
    if (live(rec_)) world_->impl_->teleportBody(*rec_);
}

glm::quat Rigidbody::rotation() const {
    if (!live(rec_)) return transform().rotation();
    return glm::normalize(toGlm(rec_->body->getWorldTransform().getRotation()));
}

void Rigidbody::setRotation(const glm::quat& r) {
    transform().setRotation(r);
    if (live(rec_)) world_->impl_->teleportBody(*rec_);
}

void Rigidbody::movePosition(const glm::vec3& p) {
    if (!usable(p, *this, "position")) return;
    if (kinematic_) {
        transform().setPosition(p);  // the step takes the pose, and the speed, from the transform
    } else {
        setPosition(p);
    }
}

void Rigidbody::moveRotation(const glm::quat& r) {
    if (kinematic_) {
        transform().setRotation(r);
    } else {
        setRotation(r);
    }
}

void Rigidbody::addForce(const glm::vec3& v, ForceMode mode) {
    if (!live(rec_) || kinematic_ || !usable(v, *this, "force")) return;
    btRigidBody& body = *rec_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(toBt(v));
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so scaling by it cancels out: 10 units/s² on mass 2 is
            // a force of 20.
            body.applyCentralForce(toBt(v * mass_));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(toBt(v));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor itself, unlike the force and
            // impulse calls, so it is applied here.
            body.setLinearVelocity(body.getLinearVelocity() + toBt(v) * body.getLinearFactor());
            break;
    }
}

void Rigidbody::addTorque(const glm::vec3& v, ForceMode mode) {
    if (!live(rec_) || kinematic_ || !usable(v, *this, "torque")) return;
    btRigidBody& body = *rec_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(toBt(v));
            break;
        case ForceMode::Acceleration: {
            // Bullet keeps only the inverse inertia; inverting it back gives torque = inertia ×
            // acceleration, so inertia 4 and 2 rad/s² need a torque of 8.
            btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
            body.applyTorque(inertia * toBt(v));
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(toBt(v));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + toBt(v) * body.getAngularFactor());
            break;
    }
}

void Rigidbody::setMass(float kg) {
    // Written as !(kg > 0) so that NaN is refused too; infinity needs the second test.
    if (!(kg > 0) || !std::isfinite(kg)) {
        logger("physics")->warn("rigidbody on '{}' given mass {}; kept {}", gameObject().name(), kg,
                                mass_);
        return;
    }
    mass_ = kg;
    settingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    settingsChanged();
}

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    // Saved before the flag flips and the body is rebuilt, while Bullet still holds the dynamic
    // motion. A body moving at (3, 0, 0) gets that speed back on return, unless setVelocity
    // replaced it meanwhile.
    if (live(rec_) && !kinematic_) {
        velocity_ = toGlm(rec_->body->getLinearVelocity());
        angularVelocity_ = toGlm(rec_->body->getAngularVelocity());
    }
    kinematic_ = on;
    settingsChanged();
    if (live(rec_) && !kinematic_) {
        rec_->body->setLinearVelocity(toBt(velocity_) * rec_->body->getLinearFactor());
        rec_->body->setAngularVelocity(toBt(angularVelocity_) * rec_->body->getAngularFactor());
    }
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    if (constraints_ == c) return;
    constraints_ = c;
    settingsChanged();
}

void Rigidbody::setDrag(float d) {
    // Negative, NaN and infinite values all become 0. Only the field changes; the body is not
    // rebuilt.
    drag_ = std::isfinite(d) && d > 0 ? d : 0.0f;
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) && d > 0 ? d : 0.0f;
}

void Rigidbody::setContinuousDetection(bool on) {
    if (continuous_ == on) return;
    continuous_ = on;
    settingsChanged();
}

}  // namespace eng
