// The world: colliders and bodies joining and leaving it, and the step, which runs the other
// parts in order (poses, trigger overlaps, contacts, events; see PhysicsInternal.h).

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {

std::vector<PhysicsWorld*>& registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

template <class T>
void eraseSwap(std::vector<std::unique_ptr<T>>& list, std::size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- Impl: membership

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : self(w) {
    world.setGravity(toBt(w.gravity_));
    world.getDispatchInfo().m_useContinuous = true;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& r : colliders) {
        r->owner->rec_ = nullptr;
        r->owner->world_ = nullptr;
        if (r->object && r->placed) removeObject(*r->object);
    }
    for (auto& b : bodies) {
        b->owner->rec_ = nullptr;
        b->owner->world_ = nullptr;
        if (b->inWorld) world.removeRigidBody(b->body.get());
    }
    colliders.clear();
    bodies.clear();
}

detail::BodyRec* PhysicsWorld::Impl::findBody(const Collider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
        auto* rb = o->getComponent<Rigidbody>();
        if (rb && rb->rec_ && rb->world_ == &self) return rb->rec_;
    }
    return nullptr;
}

void PhysicsWorld::Impl::attachCollider(Collider& c) {
    assert(!c.rec_ && "collider attached twice");
    auto rec = std::make_unique<detail::ColliderRec>();
    rec->owner = &c;
    rec->id = nextId++;
    rec->index = colliders.size();
    c.rec_ = rec.get();
    c.world_ = &self;
    detail::ColliderRec& r = *rec;
    colliders.push_back(std::move(rec));
    place(r);
}

void PhysicsWorld::Impl::detachCollider(Collider& c) {
    detail::ColliderRec* r = c.rec_;
    if (!r) return;
    forgetPairs(c);
    unplace(*r);
    c.rec_ = nullptr;
    c.world_ = nullptr;
    eraseSwap(colliders, r->index);
}

void PhysicsWorld::Impl::place(detail::ColliderRec& r) {
    if (r.placed) return;
    r.forgetBox();
    detail::BodyRec* body = findBody(*r.owner);
    r.body = body;
    r.placed = true;
    if (body && !r.owner->isTrigger()) {
        body->children.push_back(&r);
        rebuildBody(*body);
        return;
    }
    // A collision object of its own, moved from its transform: kinematic, so that dynamic
    // bodies meet it with the speed it moves at.
    const Transform& t = r.owner->transform();
    r.scale = t.lossyScale();
    r.shape = std::make_unique<btBoxShape>(toBt(halfExtentsOf(r, r.scale)));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
    r.object = std::make_unique<btRigidBody>(info);
    int flags = r.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.owner->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    r.object->setActivationState(DISABLE_DEACTIVATION);
    r.object->setUserPointer(&r);
    r.object->setUserIndex(detail::kUserCollider);
    syncCollider(r, true);
    // A trigger stays out of Bullet's world: the simulation never needs it, and its overlaps
    // and rays are found here (findTriggerPairs, rayTestTriggers).
    if (!r.owner->isTrigger()) {
        world.addRigidBody(r.object.get(), detail::kGroupStatic, detail::kMaskStatic);
    }
}

void PhysicsWorld::Impl::unplace(detail::ColliderRec& r) {
    if (!r.placed) return;
    r.placed = false;
    r.forgetBox();
    if (r.object) {
        removeObject(*r.object);
        r.object.reset();
        r.shape.reset();
        r.body = nullptr;
        return;
    }
    if (detail::BodyRec* b = r.body) {
        std::erase(b->children, &r);
        r.body = nullptr;
        r.childIndex = -1;
        rebuildBody(*b);  // drops the compound's pointer to our shape
    }
    r.shape.reset();
}

void PhysicsWorld::Impl::attachBody(Rigidbody& rb) {
    assert(!rb.rec_ && "rigidbody attached twice");
    auto rec = std::make_unique<detail::BodyRec>();
    rec->owner = &rb;
    rec->index = bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &placeholder);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(detail::kUserBody);
    rec->body->setActivationState(DISABLE_DEACTIVATION);
    if (!rb.kinematic_) {
        rec->body->setLinearVelocity(toBt(rb.velocity_));
        rec->body->setAngularVelocity(toBt(rb.angularVelocity_));
    }
    rb.rec_ = rec.get();
    rb.world_ = &self;
    detail::BodyRec& b = *rec;
    bodies.push_back(std::move(rec));

    // Colliders already in the world below this body now belong to it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true)) {
        detail::ColliderRec* r = c->rec_;
        if (!r || c->world_ != &self || findBody(*c) != &b) continue;  // a nearer body keeps it
        unplace(*r);
        if (c->isTrigger()) {
            place(*r);
        } else {
            r->forgetBox();
            r->body = &b;
            r->placed = true;
            b.children.push_back(r);
        }
    }
    rebuildBody(b);
}

void PhysicsWorld::Impl::detachBody(Rigidbody& rb) {
    detail::BodyRec* b = rb.rec_;
    if (!b) return;
    if (!rb.kinematic_ && b->inWorld) {
        rb.velocity_ = toGlm(b->body->getLinearVelocity());
        rb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
    }
    rb.rec_ = nullptr;
    rb.world_ = nullptr;
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its colliders go back to the world on their own (or to a body further up).
    std::vector<detail::ColliderRec*> orphans;
    for (auto& r : colliders) {
        if (r->body != b) continue;
        if (r->object) removeObject(*r->object);
        r->object.reset();
        r->forgetBox();
        r->body = nullptr;
        r->childIndex = -1;
        r->placed = false;
        orphans.push_back(r.get());
    }
    b->body->setCollisionShape(&placeholder);
    b->compound.reset();
    for (auto* r : orphans) {
        r->shape.reset();
        if (r->owner->isActiveAndEnabled()) place(*r);
    }
    eraseSwap(bodies, b->index);
}

void PhysicsWorld::Impl::forgetPairs(const Collider& c) {
    auto has = [&](const detail::PairEntry& e) { return e.a == &c || e.b == &c; };
    std::erase_if(triggerPairs, has);
    std::erase_if(solidPairs, has);
    // Events of this step not yet delivered are dropped too.
    for (auto& e : enters)
        if (has(e)) e.a = e.b = nullptr;
    for (auto& e : exits)
        if (has(e)) e.a = e.b = nullptr;
    for (auto& e : begins)
        if (has(e)) e.a = e.b = nullptr;
}

void PhysicsWorld::Impl::colliderChanged(Collider& c, bool triggerFlipped) {
    detail::ColliderRec* r = c.rec_;
    if (!r) return;
    if (triggerFlipped) {
        unplace(*r);
        place(*r);
        return;
    }
    if (!r->placed) return;
    if (r->object) {
        r->scale = c.transform().lossyScale();
        auto shape = std::make_unique<btBoxShape>(toBt(halfExtentsOf(*r, r->scale)));
        r->object->setCollisionShape(shape.get());
        if (r->object->getBroadphaseHandle()) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                r->object->getBroadphaseHandle(), &dispatcher);
        }
        r->shape = std::move(shape);
        syncCollider(*r, true);
        refreshAabb(*r->object);
    } else if (r->body) {
        rebuildBody(*r->body);
    }
}

void PhysicsWorld::Impl::refreshAabb(btCollisionObject& o) {
    if (o.getBroadphaseHandle()) world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::removeObject(btRigidBody& o) {
    if (o.getBroadphaseHandle()) world.removeRigidBody(&o);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(FrameHost& host) : host_(host), impl_(std::make_unique<Impl>(*this)) {
    assert(!of(host) && "one physics world per host");
    registry().push_back(this);
    host.addSystem(this);
    // Bodies first, so the colliders below them find them.
    for (const auto& o : host.objects()) {
        for (auto* rb : o->getComponents<Rigidbody>()) {
            if (rb->isActiveAndEnabled() && !rb->rec_) impl_->attachBody(*rb);
        }
    }
    for (const auto& o : host.objects()) {
        for (auto* c : o->getComponents<Collider>()) {
            if (c->isActiveAndEnabled() && !c->rec_) impl_->attachCollider(*c);
        }
    }
    logger("physics")->debug("world made with {} bodies and {} colliders", impl_->bodies.size(),
                             impl_->colliders.size());
}

PhysicsWorld::~PhysicsWorld() {
    host_.removeSystem(this);
    impl_.reset();
    std::erase(registry(), this);
}

PhysicsWorld* PhysicsWorld::current() {
    return registry().empty() ? nullptr : registry().back();
}

PhysicsWorld* PhysicsWorld::of(const FrameHost& host) {
    for (auto* w : registry()) {
        if (&w->host_ == &host) return w;
    }
    return nullptr;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::triggerPairCount() const {
    return impl_->triggerPairs.size();
}

void PhysicsWorld::fixedStep(double dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    m.preStep(dt);
    // One step of exactly dt: no fixed-step accumulator of Bullet's own.
    m.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    m.sweepFastBodies();
    m.writeBack();
    // No second broadphase pass: moving a proxy (updateSingleAabb in writeBack) adds its new
    // pairs at once, and stale pairs are harmless since each pair is tested box against box.
    // (A second pass would also age every proxy into the broadphase's fixed set each step.)
    m.findTriggerPairs();
    m.findSolidPairs();
    m.dispatchEvents();
}

void PhysicsWorld::syncTransforms() {
    Impl& m = *impl_;
    for (auto& bp : m.bodies) {
        detail::BodyRec& b = *bp;
        if (!b.inWorld) continue;
        const std::uint64_t v = b.owner->transform().version();
        if (v == b.writtenVersion) continue;
        if (b.dynamic()) {
            m.teleportBody(b);
        } else {
            btTransform pose = m.bodyPoseFromObject(b);
            b.writtenVersion = v;
            if (!poseUsable(pose, *b.owner, b.badPoseWarned)) continue;
            b.body->setWorldTransform(pose);
            m.world.updateSingleAabb(b.body.get());
        }
    }
    for (auto& rp : m.colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.object || r.owner->transform().version() == r.syncedVersion) continue;
        m.syncCollider(r, false);
        m.refreshAabb(*r.object);
    }
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
    // Normally onDisable has taken them out already; this catches any that were not. (The
    // components are marked destroyed by now, so getComponents would skip them.)
    for (const auto& c : object.components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->world_ == this) {
            impl_->detachCollider(*col);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->world_ == this) {
            impl_->detachBody(*rb);
        }
    }
}

}  // namespace eng
