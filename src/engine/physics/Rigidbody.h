#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under physics,
// or, when kinematic, follow its transform while pushing dynamic bodies out of the way.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

class PhysicsWorld;

namespace detail {
struct BodyRec;
}

// How addForce applies its vector.
enum class ForceMode {
    Force,           // newtons, over the next step (scaled by mass)
    Acceleration,    // units/s², over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (scaled by mass)
    VelocityChange,  // units/s, at once (mass ignored)
};

// Axes a body may not move along or turn about (world axes); combine with | and &.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

// Union of two constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// Intersection of two constraint sets.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
// True when `set` holds every flag of `flags`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

class Rigidbody : public Component {
  public:
    // Leaves the world if still in it.
    ~Rigidbody() override;

    // Linear velocity in units/s (a kinematic body reports the speed its transform moved at).
    glm::vec3 velocity() const;
    // Sets the velocity the body moves with from the next step on (ignored by kinematic bodies).
    void setVelocity(const glm::vec3& v);
    // Angular velocity in radians/s about the world axes.
    glm::vec3 angularVelocity() const;
    // Sets the angular velocity (ignored by kinematic bodies).
    void setAngularVelocity(const glm::vec3& w);

    // World position of the body's object.
    glm::vec3 position() const;
    // Moves the body and its object there now (a teleport: no sweep, velocity kept).
    void setPosition(const glm::vec3& p);
    // World rotation of the body's object.
    glm::quat rotation() const;
    // Turns the body and its object now.
    void setRotation(const glm::quat& r);
    // Moves a kinematic body there over the next step, so that it pushes what it meets with the
    // speed of the move (the same as moving its transform); teleports a dynamic one.
    void movePosition(const glm::vec3& p);
    // Turns a kinematic body over the next step; turns a dynamic one now.
    void moveRotation(const glm::quat& r);

    // Pushes the body through its centre of mass (see ForceMode); nothing on kinematic bodies.
    void addForce(const glm::vec3& v, ForceMode mode = ForceMode::Force);
    // Turns the body (world axes); modes as for addForce.
    void addTorque(const glm::vec3& v, ForceMode mode = ForceMode::Force);

    // Mass in kilograms (> 0).
    float mass() const { return mass_; }
    // Sets the mass; values <= 0 are logged and ignored.
    void setMass(float kg);
    // Whether the world's gravity pulls on the body.
    bool useGravity() const { return useGravity_; }
    // Switches gravity for this body.
    void setUseGravity(bool on);
    // A kinematic body follows its object's transform, which game code moves.
    bool isKinematic() const { return kinematic_; }
    // Switches between kinematic and dynamic; a dynamic body keeps the velocity it had.
    void setKinematic(bool on);
    // Frozen axes of motion and rotation.
    RigidbodyConstraints constraints() const { return constraints_; }
    // Sets the frozen axes (velocity along them is dropped).
    void setConstraints(RigidbodyConstraints c);
    // Linear drag per second: each step the velocity shrinks by the factor (1 - drag·dt).
    float drag() const { return drag_; }
    // Sets the linear drag (negative values count as 0).
    void setDrag(float d);
    // Angular drag per second, as drag.
    float angularDrag() const { return angularDrag_; }
    // Sets the angular drag (negative values count as 0; default 0.05).
    void setAngularDrag(float d);
    // Sweeps fast motion so thin obstacles are not passed through (on by default).
    bool continuousDetection() const { return continuous_; }
    // Switches the sweep of fast motion.
    void setContinuousDetection(bool on);

    // Whether the frame draws the body between its last two physics steps (off by default).
    // Steps are 0.02 s and frames need not line up with them; with this on, the picture moves
    // smoothly, one step behind the physics. Game code keeps reading the physics pose.
    bool interpolate() const { return interpolate_; }
    // Switches the drawn easing; turning it on starts from the current pose.
    void setInterpolate(bool on);
    // World position the frame draws the object at (the physics pose when not interpolating).
    glm::vec3 drawnPosition() const;
    // World rotation the frame draws the object with.
    glm::quat drawnRotation() const;

    // The world this body is in, or null while it is disabled or no world exists.
    PhysicsWorld* world() const { return world_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct detail::BodyRec;
    void settingsChanged();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = true;
    bool interpolate_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};         // kept while the body is out of the world
    glm::vec3 angularVelocity_{0.0f};  // kept while the body is out of the world
    PhysicsWorld* world_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace eng
