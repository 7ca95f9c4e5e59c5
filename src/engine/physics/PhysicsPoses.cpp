// Shapes and poses: a body's compound built from its colliders, poses pushed into Bullet before
// a step, fast bodies swept along their move, and the poses written back after it.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A swept move meeting a surface at a shallower angle than this (cosine to its plane, about
// 6 degrees) slides along it rather than being stopped.
constexpr float kGrazingCosine = 0.1f;
// Boxes are never thinner than this (half of the smallest edge we accept).
constexpr float kMinHalfExtent = 0.0005f;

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

}  // namespace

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
        r->forgetBox();  // a new shape in a new compound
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

    b.boundsRound = 0;  // a new proxy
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
    if (b.inWorld) {
        if (b.dynamic()) {
            world.refreshDynamic(b);
        } else {
            world.updateSingleAabb(b.body.get());
        }
    }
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
        // A trigger only rays look for meets nothing in the step: it is brought to its
        // transform when a ray is cast (syncRayOnly).
        if (!r.object || rayOnly(r) || r.owner->transform().version() == r.syncedVersion) {
            continue;
        }
        syncCollider(r, false);
        refreshAabb(*r.object);
    }
}

void PhysicsWorld::Impl::syncRayOnly() {
    for (auto& rp : colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.placed || !r.object || !rayOnly(r)) continue;
        if (r.owner->transform().version() == r.syncedVersion) continue;
        syncCollider(r, false);  // outside Bullet's world: no bounds to refresh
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
        world.refreshDynamic(b);
    }
    // Triggers riding on dynamic bodies follow them now, before overlaps are tested.
    for (auto& rp : colliders) {
        detail::ColliderRec& r = *rp;
        if (!r.object || !r.body || !r.body->dynamic() || rayOnly(r)) continue;
        if (r.owner->transform().version() == r.syncedVersion) continue;
        syncCollider(r, true);
        refreshAabb(*r.object);
    }
}

}  // namespace eng
