#pragma once
// The base of every collider: a shape on an object that takes part in the physics world. A
// collider under an object with a Rigidbody (the same object or an ancestor) moves with that
// body; one with no body follows its object's transform at every physics step.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace eng {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderRec;
}

class Collider : public Component {
  public:
    // Leaves the world if still in it.
    ~Collider() override;

    // A trigger reports overlaps (onTriggerEnter/Exit) and pushes nothing.
    bool isTrigger() const { return trigger_; }
    // Turns the collider into a trigger or back into a solid; takes effect at once.
    void setTrigger(bool on);
    // A trigger only rays look for (a button hung in the world): it takes part in no trigger
    // pair, so it reports no overlaps and the overlap pass never places it. The step leaves it
    // be; a ray that looks for triggers finds it where its transform is when the ray is cast.
    bool isRayOnly() const { return rayOnly_; }
    void setRayOnly(bool on) { rayOnly_ = on; }

    // The body this collider belongs to (on its object or the nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    // The world this collider is in, or null while it is disabled or no world exists.
    PhysicsWorld* world() const { return world_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // The shape's size or place changed: the world rebuilds it.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct detail::ColliderRec;

    bool trigger_ = false;
    bool rayOnly_ = false;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace eng
