#pragma once
// The physics world of a frame host: steps rigid bodies and colliders at every physics step,
// then reports trigger overlaps and solid contacts to the components of the objects involved.
//
// Each step: kinematic bodies and bodiless colliders take their transforms' poses, the
// simulation advances by exactly the step, dynamic bodies write their poses back to their
// transforms, then overlaps are found afresh at the new poses and the hooks run:
//   - onTriggerEnter/Exit for pairs in which at least one collider is a trigger (two bodiless
//     colliders count too), in the very step the boxes start and stop overlapping;
//   - onCollisionEnter for solid pairs in which at least one side is a dynamic body.
// Hooks go to the components of the collider's object and, when the collider sits below its
// body's object, to the components of the body's object too. Colliders of one body, or bodiless
// colliders on one object, never meet each other. A collider that is disabled, destroyed or
// deactivated leaves its pairs silently: no exit is reported for it. Only enabled components
// hear hooks. A dynamic body that moves more than half its thinnest box in one step has its
// boxes swept along the move and stops at the first solid they meet, so it cannot tunnel.
//
// A body set to interpolate is drawn between the poses of its last two steps, by the share of a
// step the clock has run past the last one (dynamic bodies as the simulation left them,
// kinematic ones as fixedUpdate put them); the drawn pose sits in the transform only between
// beforeDraw and afterDraw, so hooks always see the physics pose.

#include "engine/core/FrameHost.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld : public FrameSystem {
  public:
    // Joins `host` as a system and takes in the colliders and bodies already active in it.
    // Destroy the world before its host.
    explicit PhysicsWorld(FrameHost& host);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Leaves the host; colliders and bodies still in the scene drop out of physics.
    ~PhysicsWorld() override;

    // The most recently made world still alive, or null.
    static PhysicsWorld* current();
    // The world of `host`, or null.
    static PhysicsWorld* of(const FrameHost& host);

    // The host this world runs in.
    FrameHost& host() const { return host_; }
    // Gravity in units/s² (default (0, -9.81, 0)).
    glm::vec3 gravity() const { return gravity_; }
    // Sets gravity for every body that uses it.
    void setGravity(const glm::vec3& g);

    // The nearest collider along the ray within maxDistance; triggers count unless told not to.
    // Sees the poses of the last step (and of setPosition calls since; see syncTransforms),
    // and ray-only triggers where they are now (see Collider::isRayOnly).
    // Rays reach at most 10 000 units; a zero or non-finite direction is logged and misses.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool hitTriggers = true);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       bool hitTriggers = true);
    // Pushes transform changes made since the last step into the world now (for queries).
    void syncTransforms();

    // Number of bodies in the world (for diagnostics).
    std::size_t bodyCount() const;
    // Number of colliders in the world.
    std::size_t colliderCount() const;
    // Number of trigger pairs overlapping after the last step.
    std::size_t triggerPairCount() const;

    // One physics step of dt seconds, then the contact hooks.
    void fixedStep(double dt) override;
    // Puts interpolating bodies at their drawn poses for the picture...
    void beforeDraw() override;
    // ...and back at their physics poses, exactly as they were.
    void afterDraw() override;
    // Takes the object's bodies and colliders out of the world (normally done by onDisable).
    void objectDestroyed(GameObject& object) override;

    // The Bullet side, private to the module (PhysicsInternal.h).
    struct Impl;

  private:
    friend class Collider;
    friend class Rigidbody;

    FrameHost& host_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
