#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {

std::vector<PhysicsWorld*>& registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Solid contact points farther apart than this do not count as touching.
constexpr float kContactSlop = 0.01f;
// Longest ray we trace: Bullet's ray fractions lose precision beyond this.
constexpr float kMaxRayLength = 10000.0f;
// A swept move meeting a surface at a shallower angle than this (cosine to its plane, about
// 6 degrees) slides along it rather than being stopped.
constexpr float kGrazingCosine = 0.1f;
// Boxes are never thinner than this (half of the smallest edge we accept).
constexpr float kMinHalfExtent = 0.0005f;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

template <class T>
void eraseSwap(std::vector<std::unique_ptr<T>>& list, std::size_t index) {
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

btVector3 linearFactor(RigidbodyConstraints c) {
    return {hasAll(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasAll(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasAll(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(RigidbodyConstraints c) {
    return {hasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

bool finite(const btTransform& t) {
    // The basis is read as it is (a rotation's entries lie within [-1, 1], so their sum cannot
    // overflow): turning it into a quaternion first would cost more than the rest of the check.
    const btVector3& o = t.getOrigin();
    const btMatrix3x3& m = t.getBasis();
    const btVector3 rows = m[0] + m[1] + m[2];
    return std::isfinite(o.x() + o.y() + o.z()) && std::isfinite(rows.x() + rows.y() + rows.z());
}

// Game code put a NaN or infinity into a transform: keep the last good pose, say so once.
bool poseUsable(const btTransform& t, const Component& owner, bool& warned) {
    if (finite(t)) {
        warned = false;
        return true;
    }
    if (!warned) {
        warned = true;
        logger("physics")->warn("'{}' has a non-finite pose; its {} keeps its last one",
                                owner.gameObject().name(), owner.className());
    }
    return false;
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

// ---------------------------------------------------------------- Impl: shapes and poses

glm::vec3 PhysicsWorld::Impl::halfExtentsOf(const detail::ColliderRec& r, glm::vec3 scale) const {
    // Only boxes exist so far.
    const auto& box = static_cast<const BoxCollider&>(*r.owner);
    glm::vec3 half = 0.5f * box.size() * glm::abs(scale);
    return glm::max(half, glm::vec3(kMinHalfExtent));
}

btTransform PhysicsWorld::Impl::colliderPose(const detail::ColliderRec& r) const {
    const auto& box = static_cast<const BoxCollider&>(*r.owner);
    const Transform& t = r.owner->transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(box.center())));
}

btTransform PhysicsWorld::Impl::bodyPoseFromObject(const detail::BodyRec& b) const {
    const Transform& t = b.owner->transform();
    glm::quat rot = t.rotation();
    return btTransform(toBt(rot), toBt(t.position() + rot * b.comOffset));
}

void PhysicsWorld::Impl::settleVelocity(detail::BodyRec& b) {
    if (!b.velocityPending) return;
    b.velocityPending = false;
    // Bullet's own measure of a kinematic move (btRigidBody::saveKinematicState), on the poses it
    // would have used: the same numbers as measuring at the step.
    btRigidBody& s = velocityScratch;
    s.setInterpolationWorldTransform(b.velocityFrom);
    s.setWorldTransform(b.velocityTo);
    s.saveKinematicState(b.velocityStep);
    b.body->setLinearVelocity(s.getLinearVelocity());
    b.body->setAngularVelocity(s.getAngularVelocity());
    b.body->setInterpolationLinearVelocity(s.getInterpolationLinearVelocity());
    b.body->setInterpolationAngularVelocity(s.getInterpolationAngularVelocity());
}

void PhysicsWorld::Impl::rebuildBody(detail::BodyRec& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    settleVelocity(b);  // the rebuild reads the velocity
    if (b.inWorld) world.removeRigidBody(&body);
    b.inWorld = false;

    const Transform& t = rb.transform();
    const glm::vec3 origin = t.position();
    const glm::quat toLocal = glm::conjugate(t.rotation());

    // Child poses in the body object's frame; the body turns about their volume centre.
    struct Child {
        glm::vec3 pos;
        glm::quat rot;
    };
    std::vector<Child> poses;
    poses.reserve(b.children.size());
    glm::vec3 centre(0.0f);
    float volume = 0;
    float minHalf = std::numeric_limits<float>::max();
    for (auto* r : b.children) {
        const auto& box = static_cast<const BoxCollider&>(*r->owner);
        const Transform& ct = r->owner->transform();
        r->scale = ct.lossyScale();
        glm::vec3 half = halfExtentsOf(*r, r->scale);
        r->shape = std::make_unique<btBoxShape>(toBt(half));
        Child c{toLocal * (ct.transformPoint(box.center()) - origin), toLocal * ct.rotation()};
        float v = half.x * half.y * half.z;
        centre += c.pos * v;
        volume += v;
        minHalf = std::min({minHalf, half.x, half.y, half.z});
        poses.push_back(c);
    }
    b.comOffset = volume > 0 ? centre / volume : glm::vec3(0.0f);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        btTransform local(toBt(poses[i].rot), toBt(poses[i].pos - b.comOffset));
        compound->addChildShape(local, b.children[i]->shape.get());
        b.children[i]->childIndex = static_cast<int>(i);
    }
    const bool empty = b.children.empty();
    body.setCollisionShape(empty ? static_cast<btCollisionShape*>(&placeholder) : compound.get());
    b.compound = std::move(compound);

    const bool dynamic = !rb.kinematic_;
    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? rb.mass_ : 0.0f;
    if (dynamic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setLinearFactor(linearFactor(rb.constraints_));
    body.setAngularFactor(angularFactor(rb.constraints_));
    body.setDamping(0, 0);  // drag is applied by us, the way the game's tuning expects

    btTransform pose = bodyPoseFromObject(b);
    if (poseUsable(pose, rb, b.badPoseWarned)) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    if (!dynamic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());

    // Bullet sweeps convex bodies only, and ours are compounds: we sweep their boxes ourselves
    // once a step moves them by more than half their thinnest box.
    body.setCcdMotionThreshold(0);
    b.sweepThreshold = dynamic && rb.continuous_ && !empty ? minHalf : 0.0f;

    const bool gravity = dynamic && rb.useGravity_;
    body.setFlags(gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                          : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    if (!gravity) body.setGravity(btVector3(0, 0, 0));

    if (empty) {
        world.addRigidBody(&body, 0, 0);
    } else if (dynamic) {
        world.addRigidBody(&body, detail::kGroupDynamic, detail::kMaskDynamic);
    } else {
        world.addRigidBody(&body, detail::kGroupStatic, detail::kMaskStatic);
    }
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    b.writtenVersion = t.version();
}

void PhysicsWorld::Impl::teleportBody(detail::BodyRec& b) {
    btTransform pose = bodyPoseFromObject(b);
    b.writtenVersion = b.owner->transform().version();
    if (!poseUsable(pose, *b.owner, b.badPoseWarned)) return;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    if (b.owner->interpolate_) shiftStepPoses(b);
}

void PhysicsWorld::Impl::syncCollider(detail::ColliderRec& r, bool teleport) {
    const Transform& t = r.owner->transform();
    glm::vec3 scale = t.lossyScale();
    if (scale != r.scale && r.object) {
        r.scale = scale;
        auto shape = std::make_unique<btBoxShape>(toBt(halfExtentsOf(r, scale)));
        r.object->setCollisionShape(shape.get());
        if (r.object->getBroadphaseHandle()) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                r.object->getBroadphaseHandle(), &dispatcher);
        }
        r.shape = std::move(shape);
    }
    btTransform pose = colliderPose(r);
    r.syncedVersion = t.version();
    ++r.objectWrites;  // also after a new shape, so placeAllBoxes looks again
    if (!poseUsable(pose, *r.owner, r.badPoseWarned)) return;
    r.object->setWorldTransform(pose);
    if (teleport) r.object->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::Impl::preStep(double dt) {
    const float fdt = static_cast<float>(dt);
    for (auto& bp : bodies) {
        detail::BodyRec& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        const std::uint64_t v = b.owner->transform().version();
        if (!b.dynamic()) {
            // Kinematic: moved by game code in fixedUpdate, so this is the pose of this step.
            if (b.owner->interpolate_) recordStepPose(b);
            // Kinematic: Bullet takes its speed from the pose change.
            if (v != b.writtenVersion) {
                btTransform pose = bodyPoseFromObject(b);
                if (poseUsable(pose, *b.owner, b.badPoseWarned)) {
                    body.setWorldTransform(pose);
                    if (!b.children.empty()) world.updateSingleAabb(&body);
                }
                b.writtenVersion = v;
            }
            continue;
        }
        if (v != b.writtenVersion) teleportBody(b);  // game code moved the transform
        const Rigidbody& rb = *b.owner;
        btVector3 lin = body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag_ * fdt);
        btVector3 ang = body.getAngularVelocity() * std::max(0.0f, 1.0f - rb.angularDrag_ * fdt);
        lin *= body.getLinearFactor();
        ang *= body.getAngularFactor();
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
        b.preStepVelocity = lin;
        b.preStepPose = body.getWorldTransform();
    }
    for (auto& rp : colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.object || r.owner->transform().version() == r.syncedVersion) continue;
        syncCollider(r, false);
        refreshAabb(*r.object);
    }
}

namespace {

// The first solid a box meets along a straight move, ignoring surfaces it leaves or slides on.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    btCollisionObject* self;
    btVector3 motion;
    btOverlappingPairCache* pairs;
    btManifoldArray* scratch;
    SweepCallback(btCollisionObject* me, const btVector3& from, const btVector3& to,
                  btOverlappingPairCache* cache, btManifoldArray* manifolds)
        : ClosestConvexResultCallback(from, to),
          self(me),
          motion(to - from),
          pairs(cache),
          scratch(manifolds) {
        m_collisionFilterGroup = detail::kGroupDynamic;
        m_collisionFilterMask = detail::kGroupDynamic | detail::kGroupStatic;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // What the body already touches is the solver's business (and a sweep starting in
        // contact reports nonsense normals).
        if (btBroadphasePair* pair = pairs->findPair(self->getBroadphaseHandle(), proxy)) {
            if (pair->m_algorithm) {
                scratch->resize(0);
                pair->m_algorithm->getAllContactManifolds(*scratch);
                for (int i = 0; i < scratch->size(); ++i) {
                    if ((*scratch)[i]->getNumContacts() > 0) return false;
                }
            }
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Moving away from the surface, or grazing along it (a bike on the road), is no hit.
        if (n.dot(motion) > -kGrazingCosine * motion.length()) return 1;
        const btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        // Compound children are reported by their index.
        hitChild = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
    int hitChild = -1;
};

}  // namespace

void PhysicsWorld::Impl::sweepFastBodies() {
    sweptHits.clear();
    for (auto& bp : bodies) {
        detail::BodyRec& b = *bp;
        if (!b.inWorld || !b.dynamic() || b.sweepThreshold <= 0) continue;
        btRigidBody& body = *b.body;
        const btTransform& from = b.preStepPose;
        btTransform to = body.getWorldTransform();
        const btVector3 motion = to.getOrigin() - from.getOrigin();
        if (motion.length2() <= b.sweepThreshold * b.sweepThreshold) continue;
        // Sweep each box of the body along the step's move; stop the body where the first hits.
        btScalar fraction = 1;
        SweptHit first;
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            auto* shape = static_cast<btConvexShape*>(b.compound->getChildShape(i));
            btTransform start = from * b.compound->getChildTransform(i);
            btTransform end = start;
            end.setOrigin(start.getOrigin() + motion);
            SweepCallback cb(&body, start.getOrigin(), end.getOrigin(),
                             broadphase.getOverlappingPairCache(), &manifoldScratch);
            world.convexSweepTest(shape, start, end, cb);
            if (cb.hasHit() && cb.m_closestHitFraction < fraction) {
                fraction = cb.m_closestHitFraction;
                first = {&body,
                         i,
                         cb.m_hitCollisionObject,
                         cb.hitChild,
                         cb.m_hitPointWorld,
                         cb.m_hitNormalWorld};
            }
        }
        if (fraction >= 1) continue;
        sweptHits.push_back(first);
        to.setOrigin(from.getOrigin() + motion * fraction);
        body.setWorldTransform(to);
        body.setInterpolationWorldTransform(to);
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        detail::BodyRec& b = *bp;
        if (!b.inWorld || !b.dynamic()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        glm::quat rot = glm::normalize(toGlm(pose.getRotation()));
        Transform& t = b.owner->transform();
        t.setPosition(toGlm(pose.getOrigin()) - rot * b.comOffset);
        t.setRotation(rot);
        b.writtenVersion = t.version();
        if (b.owner->interpolate_) recordStepPose(b);
        world.updateSingleAabb(b.body.get());
    }
    // Triggers riding on dynamic bodies follow them now, before overlaps are tested.
    for (auto& rp : colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.object || !r.body || !r.body->dynamic()) continue;
        if (r.owner->transform().version() == r.syncedVersion) continue;
        syncCollider(r, true);
        refreshAabb(*r.object);
    }
}

// ---------------------------------------------------------------- Impl: contacts

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == detail::kUserCollider) {
        return static_cast<detail::ColliderRec*>(o->getUserPointer())->owner;
    }
    if (o->getUserIndex() == detail::kUserBody) {
        const auto* b = static_cast<const detail::BodyRec*>(o->getUserPointer());
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size()) {
            return b->children[static_cast<std::size_t>(childIndex)]->owner;
        }
        if (b->children.size() == 1) return b->children[0]->owner;
    }
    return nullptr;
}

bool PhysicsWorld::Impl::mayMeet(const Collider& a, const Collider& b) const {
    if (&a == &b || !a.rec_ || !b.rec_) return false;
    if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return false;
    const detail::BodyRec* ba = a.rec_->body;
    const detail::BodyRec* bb = b.rec_->body;
    if (ba && ba == bb) return false;
    if (!ba && !bb && &a.gameObject() == &b.gameObject()) return false;
    return true;
}

namespace {

// Records whether two boxes overlap (Bullet's box-box test reports negative depths then).
struct OverlapResult : btDiscreteCollisionDetectorInterface::Result {
    bool overlap = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth < 0) overlap = true;
    }
};

// Settles the clear cases of two boxes without Bullet's contact clipping, the dear part of its
// test: 1 when the centre of one lies well inside the other; else by the fifteen separating axes,
// 0 when one of them parts the boxes with room to spare, 1 when the boxes overlap by more than
// that room along every one; -1 when they are near
// touching, where Bullet's own test decides. The room is far wider than Bullet's tolerances, so
// both ways agree wherever this one answers.
int clearOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b) {
    const btVector3& ha = a.passHalf;
    const btVector3& hb = b.passHalf;
    // a's sum was added up in the same order when the box was placed: the same number.
    const btScalar room = 1e-4f * (a.passHalfSum + hb.x() + hb.y() + hb.z()) + 1e-5f;
    const btMatrix3x3& axesA = a.passPose.getBasis();
    const btMatrix3x3& axesB = b.passPose.getBasis();
    const btVector3 d = b.passPose.getOrigin() - a.passPose.getOrigin();
    const btVector3 t = d * axesA;  // b's centre in a's frame
    // The common case first: something well inside a road block's trigger, say.
    auto within = [room](const btVector3& p, const btVector3& h) {
        return btFabs(p.x()) < h.x() - room && btFabs(p.y()) < h.y() - room &&
               btFabs(p.z()) < h.z() - room;
    };
    if (a.passAxisAligned && b.passAxisAligned) {
        // Both square to the world axes (cars, the bike's zones): d is b's centre in either
        // frame, and the face axes give every gap the general test below would (its edge axes
        // repeat them), by the same sums.
        if (within(d, ha) || within(d, hb)) return 1;
        bool deep = true;
        for (int i = 0; i < 3; ++i) {
            const btScalar gap = btFabs(d[i]) - (ha[i] + hb[i]);
            if (gap > room) return 0;
            if (gap > -room) deep = false;
        }
        return deep ? 1 : -1;
    }
    if (within(t, ha) || within(d * axesB, hb)) return 1;
    const btMatrix3x3 r = axesA.transposeTimes(axesB);  // r[i][j]: a's axis i . b's axis j
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ar[i][j] = btFabs(r[i][j]);
    bool deep = true;
    // gap: distance between the projections (> 0 apart), scaled by the axis length.
    auto test = [&](btScalar gap, btScalar length) {
        if (gap > room * length) return false;
        if (gap > -room * length) deep = false;
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = hb.x() * ar[i][0] + hb.y() * ar[i][1] + hb.z() * ar[i][2];
        if (!test(btFabs(t[i]) - (ha[i] + reach), 1)) return 0;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = ha.x() * ar[0][j] + ha.y() * ar[1][j] + ha.z() * ar[2][j];
        const btScalar along = t.x() * r[0][j] + t.y() * r[1][j] + t.z() * r[2][j];
        if (!test(btFabs(along) - (hb[j] + reach), 1)) return 0;
    }
    // Edge against edge: a's axis i crossed with b's axis j. Nearly parallel edges give no axis
    // of their own (the face axes above cover that case).
    static constexpr int kNext[3] = {1, 2, 0};
    static constexpr int kLast[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const int i1 = kNext[i], i2 = kLast[i];
        for (int j = 0; j < 3; ++j) {
            const int j1 = kNext[j], j2 = kLast[j];
            const btScalar length2 = 1 - r[i][j] * r[i][j];
            if (length2 < 1e-6f) continue;
            const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const btScalar reach =
                ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j] + hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (!test(btFabs(along) - reach, btSqrt(length2))) return 0;
        }
    }
    return deep ? 1 : -1;
}

bool sameXyz(const btVector3& p, const btVector3& q) {
    return p.x() == q.x() && p.y() == q.y() && p.z() == q.z();
}

bool samePose(const btTransform& x, const btTransform& y) {
    const btMatrix3x3& bx = x.getBasis();
    const btMatrix3x3& by = y.getBasis();
    return sameXyz(x.getOrigin(), y.getOrigin()) && sameXyz(bx[0], by[0]) &&
           sameXyz(bx[1], by[1]) && sameXyz(bx[2], by[2]);
}

bool bulletBoxesOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b);

}  // namespace

bool PhysicsWorld::Impl::boxesOverlap(const detail::PlacedBox& p, const detail::PlacedBox& q) {
    // The caller's sweep has found their bounds overlapping.
    const detail::ColliderRec& a = *p.rec;
    const detail::ColliderRec& b = *q.rec;
    auto decide = [&] {
        const int clear = clearOverlap(a, b);
        return clear >= 0 ? clear == 1 : bulletBoxesOverlap(a, b);  // near touching: Bullet's
    };
    // A box that moved this step has no answer to reuse.
    if (a.changedPass == overlapPass || b.changedPass == overlapPass) return decide();
    // Two boxes that stand still (road blocks end to end, what lies on them) are asked the same
    // question every step: the answer from when they last moved still holds.
    OverlapMemo& memo = overlapMemos[pairKey(a.id, b.id)];
    memo.asked = overlapPass;
    if (memo.pass == 0 || memo.pass < a.changedPass || memo.pass < b.changedPass) {
        memo.pass = overlapPass;
        memo.overlap = decide();
    }
    return memo.overlap;
}

namespace {

bool bulletBoxesOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b) {
    btBoxBoxDetector detector(a.passShape, b.passShape);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a.passPose;
    input.m_transformB = b.passPose;
    OverlapResult result;
    detector.getClosestPoints(input, result, nullptr);
    return result.overlap;
}

glm::vec3 velocityOf(const Collider& c) {
    const detail::ColliderRec& r = *PhysicsWorld::Impl::recOf(c);
    if (r.body) {
        return r.body->dynamic() ? toGlm(r.body->preStepVelocity)
                                 : toGlm(r.body->body->getLinearVelocity());
    }
    return r.object ? toGlm(r.object->getLinearVelocity()) : glm::vec3(0.0f);
}

}  // namespace

void PhysicsWorld::Impl::refreshAabb(btCollisionObject& o) {
    if (o.getBroadphaseHandle()) world.updateSingleAabb(&o);
}

void PhysicsWorld::Impl::removeObject(btRigidBody& o) {
    if (o.getBroadphaseHandle()) world.removeRigidBody(&o);
}

void PhysicsWorld::Impl::placeAllBoxes() {
    placedBoxes.clear();
    // `unwritten`: nothing was pushed into the collider's own object since the last pass, so its
    // box is as that pass found it (spares comparing the poses of still boxes).
    auto add = [&](detail::ColliderRec& r, const btTransform& pose, const btBoxShape* shape,
                   bool trigger, bool unwritten) {
        const bool known = unwritten && r.changedPass != 0 && shape == r.passShape;
        const btVector3 half = known ? r.passHalf : shape->getHalfExtentsWithMargin();
        if (!known && (r.changedPass == 0 || shape != r.passShape || !sameXyz(half, r.passHalf) ||
                       !samePose(pose, r.passPose))) {
            shape->getAabb(pose, r.passMin, r.passMax);
            r.passPose = pose;
            r.passHalf = half;
            r.passHalfSum = half.x() + half.y() + half.z();
            r.passShape = shape;
            r.passAxisAligned = pose.getBasis() == btMatrix3x3::getIdentity();
            r.changedPass = overlapPass;
        }
        detail::PlacedBox& box = placedBoxes.emplace_back();
        box.collider = r.owner;
        box.rec = &r;
        box.body = r.body;
        box.object = &r.owner->gameObject();
        box.aabbMin = r.passMin;
        box.aabbMax = r.passMax;
        box.id = r.id;
        box.trigger = trigger;
        box.active = r.owner->isActiveAndEnabled();
    };
    // Colliders with objects of their own: the triggers (outside Bullet's world) and the
    // bodiless solids (inside it).
    for (const auto& rp : colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.placed || !r.object) continue;
        const bool trigger = r.owner->isTrigger();
        if (trigger && r.owner->isRayOnly()) continue;
        if (!trigger && !r.object->getBroadphaseHandle()) continue;
        add(r, r.object->getWorldTransform(), r.shape.get(), trigger,
            r.passWrites == r.objectWrites);
        r.passWrites = r.objectWrites;
    }
    // The solid boxes of bodies.
    for (const auto& bp : bodies) {
        const detail::BodyRec& b = *bp;
        if (!b.inWorld || b.children.empty()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            add(*b.children[i], pose * b.compound->getChildTransform(static_cast<int>(i)),
                b.children[i]->shape.get(), false, false);
        }
    }
}

void PhysicsWorld::Impl::findTriggerPairs() {
    // Overlaps are tested afresh at the poses after the step, box against box, so enter and
    // exit fall in the step the boxes start and stop overlapping (manifolds lag by a step).
    // Candidates come from a sweep along z (the road): few boxes, spread along one axis.
    triggerScratch.clear();
    ++overlapPass;
    placeAllBoxes();
    const std::size_t n = placedBoxes.size();
    boxOrder.clear();
    for (std::size_t i = 0; i < n; ++i)
        boxOrder.emplace_back(placedBoxes[i].aabbMin.z(), static_cast<std::uint32_t>(i));
    std::sort(boxOrder.begin(), boxOrder.end());
    for (std::size_t i = 0; i < n; ++i) {
        const detail::PlacedBox& p = placedBoxes[boxOrder[i].second];
        for (std::size_t j = i + 1; j < n; ++j) {
            const detail::PlacedBox& q = placedBoxes[boxOrder[j].second];
            if (q.aabbMin.z() > p.aabbMax.z()) break;
            if (!p.trigger && !q.trigger) continue;
            if (p.aabbMin.x() > q.aabbMax.x() || q.aabbMin.x() > p.aabbMax.x() ||
                p.aabbMin.y() > q.aabbMax.y() || q.aabbMin.y() > p.aabbMax.y()) {
                continue;
            }
            // mayMeet, from what placeAllBoxes noted (each box is a collider of its own).
            if (!p.active || !q.active) continue;
            if (p.body ? p.body == q.body : (!q.body && p.object == q.object)) continue;
            // Tested lower id first, so a pair is always asked the same way round.
            const bool straight = p.id < q.id;
            const detail::PlacedBox& a = straight ? p : q;
            const detail::PlacedBox& b = straight ? q : p;
            if (!boxesOverlap(a, b)) continue;
            detail::PairEntry e;
            e.key = pairKey(a.id, b.id);
            e.a = a.collider;
            e.b = b.collider;
            triggerScratch.push_back(e);
        }
    }
    std::sort(triggerScratch.begin(), triggerScratch.end());
    auto last = std::unique(triggerScratch.begin(), triggerScratch.end(),
                            [](const auto& x, const auto& y) { return x.key == y.key; });
    triggerScratch.erase(last, triggerScratch.end());
    // Answers for pairs no longer asked about are dropped (their boxes parted or left).
    std::erase_if(overlapMemos, [&](const auto& m) { return m.second.asked != overlapPass; });
}

void PhysicsWorld::Impl::findSolidPairs() {
    solidScratch.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactSlop) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || !mayMeet(*c0, *c1)) continue;
            const std::uint64_t key = pairKey(c0->rec_->id, c1->rec_->id);
            if (solidScratch.empty() || solidScratch.back().key != key) {
                detail::SolidEntry e;
                e.key = key;
                const bool straight = c0->rec_->id < c1->rec_->id;
                e.a = straight ? c0 : c1;
                e.b = straight ? c1 : c0;
                e.va = velocityOf(*e.a);
                e.vb = velocityOf(*e.b);
                solidScratch.push_back(e);
            }
            detail::SolidEntry& e = solidScratch.back();
            if (e.count >= static_cast<int>(e.points.size())) continue;
            // Stored from b's side towards a: Bullet's normal points from body 1 to body 0.
            ContactPoint cp;
            cp.separation = pt.getDistance();
            if (e.a == c0) {
                cp.normal = toGlm(pt.m_normalWorldOnB);
                cp.point = toGlm(pt.getPositionWorldOnB());
            } else {
                cp.normal = -toGlm(pt.m_normalWorldOnB);
                cp.point = toGlm(pt.getPositionWorldOnA());
            }
            e.points[static_cast<std::size_t>(e.count++)] = cp;
        }
    }
    // A body stopped by its sweep touches what stopped it, though Bullet saw no contact.
    for (const SweptHit& h : sweptHits) {
        Collider* mover = colliderOf(h.mover, h.moverChild);
        Collider* solid = colliderOf(h.hit, h.hitChild);
        if (!mover || !solid || !mayMeet(*mover, *solid)) continue;
        const std::uint64_t key = pairKey(mover->rec_->id, solid->rec_->id);
        const bool known = std::any_of(solidScratch.begin(), solidScratch.end(),
                                       [key](const detail::SolidEntry& e) { return e.key == key; });
        if (known) continue;
        detail::SolidEntry e;
        e.key = key;
        const bool straight = mover->rec_->id < solid->rec_->id;
        e.a = straight ? mover : solid;
        e.b = straight ? solid : mover;
        e.va = velocityOf(*e.a);
        e.vb = velocityOf(*e.b);
        ContactPoint cp;
        cp.separation = 0.0f;
        cp.point = toGlm(h.point);
        // Stored from b's side towards a.
        cp.normal = e.a == mover ? toGlm(h.normal) : -toGlm(h.normal);
        e.points[0] = cp;
        e.count = 1;
        solidScratch.push_back(e);
    }
    std::stable_sort(solidScratch.begin(), solidScratch.end());
    auto last = std::unique(solidScratch.begin(), solidScratch.end(),
                            [](const auto& x, const auto& y) { return x.key == y.key; });
    solidScratch.erase(last, solidScratch.end());
}

namespace {

// The objects whose components hear about a collider: its own, and its body's if different.
int receiversOf(Collider& c, GameObject* out[2]) {
    out[0] = &c.gameObject();
    Rigidbody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() != out[0]) {
        out[1] = &rb->gameObject();
        return 2;
    }
    return 1;
}

bool stillThere(Collider* a, Collider* b) {
    return a && b && a->world() && b->world() && a->isActiveAndEnabled() && b->isActiveAndEnabled();
}

// Calls `hook` on each enabled component of `self`'s receiving objects while the pair lasts.
template <class F>
void deliver(FrameHost& host, Collider* self, Collider* other, const char* name, F&& hook) {
    GameObject* objects[2] = {nullptr, nullptr};
    const int count = receiversOf(*self, objects);
    for (int i = 0; i < count; ++i) {
        auto comps = objects[i]->components();  // a hook may add or remove components
        for (auto& c : comps) {
            if (!stillThere(self, other)) return;
            if (!c->isActiveAndEnabled()) continue;
            host.guarded(*c, name, [&] { hook(*c); });
        }
    }
}

Collision collisionFor(const detail::SolidEntry& e, bool forA) {
    Collision col;
    Collider* self = forA ? e.a : e.b;
    Collider* other = forA ? e.b : e.a;
    col.collider = other;
    col.gameObject = &other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    col.thisCollider = self;
    col.relativeVelocity = forA ? e.va - e.vb : e.vb - e.va;
    col.contacts.reserve(static_cast<std::size_t>(e.count));
    for (int i = 0; i < e.count; ++i) {
        ContactPoint p = e.points[static_cast<std::size_t>(i)];
        if (!forA) {
            // Seen from b: the point on a's surface, the normal from a towards b.
            p.point += p.normal * p.separation;
            p.normal = -p.normal;
        }
        col.contacts.push_back(p);
    }
    return col;
}

}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
    enters.clear();
    exits.clear();
    begins.clear();
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), triggerScratch.begin(),
                        triggerScratch.end(), std::back_inserter(exits));
    std::set_difference(triggerScratch.begin(), triggerScratch.end(), triggerPairs.begin(),
                        triggerPairs.end(), std::back_inserter(enters));
    std::set_difference(solidScratch.begin(), solidScratch.end(), solidPairs.begin(),
                        solidPairs.end(), std::back_inserter(begins));
    triggerPairs.swap(triggerScratch);
    solidPairs.swap(solidScratch);

    FrameHost& host = self.host_;
    // Indexes, not iterators: hooks may add colliders, and forgetPairs blanks entries.
    for (std::size_t i = 0; i < exits.size(); ++i) {
        Collider* a = exits[i].a;
        Collider* b = exits[i].b;
        if (!stillThere(a, b)) continue;
        auto holdA = a->shared_from_this();
        auto holdB = b->shared_from_this();
        deliver(host, a, b, "onTriggerExit", [&](Component& c) { c.onTriggerExit(*b); });
        deliver(host, b, a, "onTriggerExit", [&](Component& c) { c.onTriggerExit(*a); });
    }
    for (std::size_t i = 0; i < enters.size(); ++i) {
        Collider* a = enters[i].a;
        Collider* b = enters[i].b;
        if (!stillThere(a, b)) continue;
        auto holdA = a->shared_from_this();
        auto holdB = b->shared_from_this();
        deliver(host, a, b, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*b); });
        deliver(host, b, a, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*a); });
    }
    for (std::size_t i = 0; i < begins.size(); ++i) {
        if (!stillThere(begins[i].a, begins[i].b)) continue;
        const detail::SolidEntry e = begins[i];
        auto holdA = e.a->shared_from_this();
        auto holdB = e.b->shared_from_this();
        Collision forA = collisionFor(e, true);
        Collision forB = collisionFor(e, false);
        deliver(host, e.a, e.b, "onCollisionEnter",
                [&](Component& c) { c.onCollisionEnter(forA); });
        deliver(host, e.b, e.a, "onCollisionEnter",
                [&](Component& c) { c.onCollisionEnter(forB); });
    }
    enters.clear();
    exits.clear();
    begins.clear();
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

// ---------------------------------------------------------------- ray casts

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    bool hitTriggers;
    std::vector<RaycastHit>* all;  // null: keep the nearest only
    std::optional<RaycastHit> nearest;

    RayCallback(const PhysicsWorld::Impl& i, glm::vec3 o, glm::vec3 d, float len, bool triggers,
                std::vector<RaycastHit>* out)
        : impl(i), origin(o), direction(d), length(len), hitTriggers(triggers), all(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        return hitTriggers || !(proxy->m_collisionFilterGroup & detail::kGroupTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.colliderOf(r.m_collisionObject, child);
        if (!c || !c->isActiveAndEnabled()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.rigidbody = c->attachedRigidbody();
        hit.distance = r.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = glm::normalize(toGlm(n));
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        nearest = hit;
        return r.m_hitFraction;
    }
};

}  // namespace

void PhysicsWorld::Impl::rayTestTriggers(const btVector3& from, const btVector3& to,
                                         btCollisionWorld::RayResultCallback& cb) const {
    btTransform fromPose = btTransform::getIdentity();
    btTransform toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    for (const auto& rp : colliders) {
        const detail::ColliderRec& r = *rp;
        if (!r.placed || !r.object || !r.owner->isTrigger()) continue;
        if (cb.m_closestHitFraction == btScalar(0)) return;
        const btTransform& pose = r.object->getWorldTransform();
        btVector3 lo, hi, normal;
        r.shape->getAabb(pose, lo, hi);
        btScalar lambda = cb.m_closestHitFraction;
        if (!btRayAabb(from, to, lo, hi, lambda, normal)) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, r.object.get(), r.shape.get(), pose, cb);
    }
}

namespace {

bool rayInputsValid(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    const float len = glm::length(direction);
    if (!std::isfinite(len) || len < 1e-6f || !std::isfinite(origin.x + origin.y + origin.z) ||
        std::isnan(maxDistance)) {
        logger("physics")->warn("ray cast ignored: origin ({}, {}, {}), direction ({}, {}, {})",
                                origin.x, origin.y, origin.z, direction.x, direction.y,
                                direction.z);
        return false;
    }
    return maxDistance > 0;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers) {
    if (!rayInputsValid(origin, direction, maxDistance)) return std::nullopt;
    const glm::vec3 dir = glm::normalize(direction);
    const float len = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(*impl_, origin, dir, len, hitTriggers, nullptr);
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * len), cb);
    if (hitTriggers) impl_->rayTestTriggers(toBt(origin), toBt(origin + dir * len), cb);
    return cb.nearest;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> hits;
    if (!rayInputsValid(origin, direction, maxDistance)) return hits;
    const glm::vec3 dir = glm::normalize(direction);
    const float len = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(*impl_, origin, dir, len, hitTriggers, &hits);
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * len), cb);
    if (hitTriggers) impl_->rayTestTriggers(toBt(origin), toBt(origin + dir * len), cb);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace eng
