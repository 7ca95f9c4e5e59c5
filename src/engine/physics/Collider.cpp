/*
 * Keeps a collider's place in the physics world in step with its component's life: enabling
 * attaches it, disabling or destruction detaches it, and trigger or shape changes are passed on
 * only while it is in a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

Collider::~Collider() {
    if (world_) world_->impl_->detachCollider(*this);
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (world_) world_->impl_->colliderChanged(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    // An attached collider answers from its record; otherwise the walk starts at its own object,
    // so the nearest body wins.
    if (rec_) return rec_->body ? rec_->body->owner : nullptr;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rb = o->getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

void Collider::onEnable() {
    PhysicsWorld* w = PhysicsWorld::of(host());
    if (!w) {
        // Shared by all colliders, so only the first one is logged.
        static bool warned = false;
        if (!warned) {
            warned = true;
            logger("physics")->warn("collider on '{}' enabled with no physics world; it stays out",
                                    gameObject().name());
        }
        return;
    }
    if (!rec_) w->impl_->attachCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->impl_->detachCollider(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->impl_->colliderChanged(*this, false);
}

}  // namespace eng
