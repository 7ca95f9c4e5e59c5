#pragma once
// Private to the physics module: the Bullet objects behind colliders and bodies. Never include
// this from a public header; Bullet stays out of the engine's interface.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool sameXyz(const btVector3& p, const btVector3& q) {
    return p.x() == q.x() && p.y() == q.y() && p.z() == q.z();
}

// The same pose to the bit (no tolerance: what Bullet computes from it is the same too).
inline bool samePose(const btTransform& x, const btTransform& y) {
    const btMatrix3x3& bx = x.getBasis();
    const btMatrix3x3& by = y.getBasis();
    return sameXyz(x.getOrigin(), y.getOrigin()) && sameXyz(bx[0], by[0]) &&
           sameXyz(bx[1], by[1]) && sameXyz(bx[2], by[2]);
}

// The key of a pair of colliders by their ids, the lower first: one key whichever way round.
inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// False (said once, through `warned`) when game code put a NaN or infinity into a pose: the
// owner's body or collider then keeps its last good one (PhysicsPoses.cpp).
bool poseUsable(const btTransform& t, const Component& owner, bool& warned);

namespace detail {

// Collision filter groups: solids that do not move by themselves never pair with each other,
// triggers pair with everything.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupTrigger = 4;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupStatic | kGroupTrigger;
// Tags in btCollisionObject::userIndex telling what userPointer points at.
constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;

struct BodyRec;

// A collider in the world: either a child of its body's compound shape (solid colliders of a
// body) or a collision object of its own (bodiless colliders and triggers).
struct ColliderRec {
    Collider* owner = nullptr;
    std::uint32_t id = 0;
    std::size_t index = 0;    // in Impl::colliders
    BodyRec* body = nullptr;  // the body it belongs to, if any
    int childIndex = -1;      // in the body's compound, for solid colliders of a body
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> object;  // own collision object, when not a compound child
    std::uint64_t syncedVersion = 0;      // transform version last pushed into `object`
    std::uint64_t objectWrites = 0;       // counts the pushes of a pose or shape into `object`
    glm::vec3 scale{1.0f};                // lossy scale the shape was built for
    bool placed = false;
    bool badPoseWarned = false;
    // Its box as the last overlap pass found it (see findTriggerPairs in PhysicsTriggers.cpp).
    btTransform passPose = btTransform::getIdentity();
    btVector3 passHalf{0, 0, 0};
    btScalar passHalfSum = 0;  // passHalf's x + y + z, summed in that order
    const btBoxShape* passShape = nullptr;
    bool passAxisAligned = false;  // that box is square to the world axes
    btVector3 passMin{0, 0, 0}, passMax{0, 0, 0};
    // The pass in which the box last changed, or that it was not in the pass before: its pairs
    // are worked out afresh then. 0 until a pass has seen it, and again whenever its place in
    // the world changes (placed, taken out, its body rebuilt: forgetBox), so that what a pair
    // depends on besides the box (its body, whether it is a trigger) is always looked at again.
    std::uint64_t changedPass = 0;
    std::uint64_t placedPass = 0;  // the last pass that had the box
    std::uint64_t passWrites = 0;  // objectWrites when the pass last read the box
    // The box is as in the pass before, which had it: no pair of two such boxes can change.
    bool stillIn(std::uint64_t pass) const { return placedPass == pass && changedPass != pass; }
    void forgetBox() { changedPass = 0; }
};

// A Rigidbody in the world: one Bullet body with a compound of its solid colliders, whose
// origin sits at the colliders' centre (so it turns about it) `comOffset` from the object.
struct BodyRec {
    Rigidbody* owner = nullptr;
    std::size_t index = 0;  // in Impl::bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> children;  // solid colliders, in compound order
    glm::vec3 comOffset{0.0f};           // body origin in the object's (unscaled) frame
    std::uint64_t writtenVersion = 0;    // transform version the body last wrote or read
    btVector3 preStepVelocity{0, 0, 0};
    btTransform preStepPose = btTransform::getIdentity();
    float sweepThreshold = 0;  // motion per step beyond which the step is swept (0: never)
    // Object poses after the last two steps, for drawing in between (interpolating bodies).
    glm::vec3 stepPosition[2]{glm::vec3(0.0f), glm::vec3(0.0f)};  // previous, last
    glm::quat stepRotation[2]{glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
    bool stepPosesValid = false;
    bool inWorld = false;
    bool badPoseWarned = false;
    // A kinematic body with no solid box pairs with nothing, so its velocity is only ever read by
    // game code: StepWorld leaves it to be worked out when asked, from the move of the last step
    // that Bullet would have measured (see PhysicsWorld::Impl::settleVelocity).
    bool velocityPending = false;
    btScalar velocityStep = 0;
    btTransform velocityFrom = btTransform::getIdentity();
    btTransform velocityTo = btTransform::getIdentity();
    // A dynamic body's last bounds refresh: the broadphase round it fell in (0: none since the
    // body joined Bullet's world) and the poses it was worked out from (see
    // StepWorld::refreshDynamic).
    std::uint64_t boundsRound = 0;
    btTransform boundsPose = btTransform::getIdentity();
    btTransform boundsFrom = btTransform::getIdentity();  // the interpolation pose
    bool dynamic() const { return !owner->isKinematic(); }
};

// One box of an active collider in a pass of findTriggerPairs: its place is in the record's pass
// fields; this keeps what the sweep reads for every candidate pair, side by side.
struct PlacedBox {
    ColliderRec* rec = nullptr;
    const BodyRec* body = nullptr;       // colliders of one body never meet
    const GameObject* object = nullptr;  // nor bodiless colliders of one object
    btVector3 aabbMin, aabbMax;
    std::uint32_t id = 0;
    bool trigger = false;
    bool still = false;  // ColliderRec::stillIn this pass
};

// A pair of colliders, keyed by their ids (lower id first).
struct PairEntry {
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool operator<(const PairEntry& o) const { return key < o.key; }
};

// A solid pair with the points of its first manifold.
struct SolidEntry : PairEntry {
    std::array<ContactPoint, 4> points{};  // normals point from b towards a
    int count = 0;
    glm::vec3 va{0.0f};  // a's velocity before the step
    glm::vec3 vb{0.0f};  // b's velocity before the step
};

}  // namespace detail

// Skips narrow-phase work for triggers during the step: their overlaps are tested afresh after
// it, and the simulation never needs their manifolds.
class TriggerAwareDispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Bullet's step refreshes every object's bounds in the broadphase; this one refreshes only the
// dynamic bodies the step itself moves. Everything else is refreshed where it is moved (the
// physics world's preStep, syncTransforms, teleports), so still objects cost nothing.
class StepWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
            if (proxy && proxy->m_collisionFilterMask == 0) continue;  // pairs with nothing
            if (body->getUserIndex() == detail::kUserBody) {
                refreshDynamic(*static_cast<detail::BodyRec*>(body->getUserPointer()));
            } else {
                updateSingleAabb(body);
            }
        }
    }
    // A broadphase round ends where the step finds its pairs (btDbvtBroadphase::collide).
    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        ++round_;
    }
    // Refreshes a dynamic body's bounds in the broadphase, unless its last refresh fell in this
    // round and was worked out from the same poses. Bullet would then set the same bounds
    // again, which changes nothing but the body's place in the list of proxies moved this round
    // (and counters only its statistics read). That place only counts for proxies still in the
    // list when it is next retired to the broadphase's fixed set, and a dynamic body in the
    // world is refreshed in every round (writeBack, the first refresh of each), so it never is.
    // A game that sets the bike's pose again in its fixed update, to where the last step left
    // it, so costs no second refresh.
    void refreshDynamic(detail::BodyRec& b) {
        btRigidBody& body = *b.body;
        if (b.boundsRound == round_ && samePose(body.getWorldTransform(), b.boundsPose) &&
            samePose(body.getInterpolationWorldTransform(), b.boundsFrom)) {
            return;
        }
        updateSingleAabb(&body);
        b.boundsRound = round_;
        b.boundsPose = body.getWorldTransform();
        b.boundsFrom = body.getInterpolationWorldTransform();
    }
    // Bullet measures the speed of every kinematic body at each step. A body of ours that pairs
    // with nothing (no solid box) only has it read by game code, so its move is noted instead and
    // measured when asked, by the same Bullet code on the same poses.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING) continue;
            if (!body->isKinematicObject()) continue;
            const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
            if (timeStep != btScalar(0) && body->getUserIndex() == detail::kUserBody && proxy &&
                proxy->m_collisionFilterMask == 0) {
                auto* b = static_cast<detail::BodyRec*>(body->getUserPointer());
                b->velocityFrom = body->getInterpolationWorldTransform();
                b->velocityTo = body->getWorldTransform();
                b->velocityStep = timeStep;
                b->velocityPending = true;
                body->setInterpolationWorldTransform(body->getWorldTransform());
                continue;
            }
            body->saveKinematicState(timeStep);
        }
    }

  private:
    std::uint64_t round_ = 1;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w);
    ~Impl();

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    TriggerAwareDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Solids only: triggers stay out of Bullet's world (their overlaps and rays are ours).
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{
        0.01f};  // shape of a body with no solid collider (pairs with nothing)
    // Measures the noted moves of bodies that pair with nothing (never in the world).
    btRigidBody velocityScratch{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &placeholder)};

    std::vector<std::unique_ptr<detail::ColliderRec>> colliders;
    std::vector<std::unique_ptr<detail::BodyRec>> bodies;
    std::uint32_t nextId = 1;

    // Overlap and contact sets of the last step and scratch for the current one, sorted by key.
    // The next pass keeps the pairs of still boxes from triggerPairs, so between passes nothing
    // may change it but forgetPairs (which drops the pairs of a collider leaving the world).
    std::vector<detail::PairEntry> triggerPairs, triggerScratch;
    std::vector<detail::SolidEntry> solidPairs, solidScratch;
    std::vector<detail::PairEntry> enters, exits;
    std::vector<detail::SolidEntry> begins;
    btManifoldArray manifoldScratch;
    // Where a fast body's sweep stopped it against a solid this step. The body ends the step just
    // short of the solid, so Bullet finds no contact there; these count as contacts instead.
    struct SweptHit {
        const btCollisionObject* mover = nullptr;
        int moverChild = -1;
        const btCollisionObject* hit = nullptr;
        int hitChild = -1;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};  // on the solid, pointing towards the mover
    };
    std::vector<SweptHit> sweptHits;
    // Every box of an active collider during one pass of findTriggerPairs, and their order along
    // z (indexes into placedBoxes). The order is kept from pass to pass: boxes are placed in the
    // same order while the world keeps its members, and few of them pass one another along the
    // road in a step, so putting it right again costs about one look at each box.
    std::vector<detail::PlacedBox> placedBoxes;
    std::vector<std::uint32_t> boxOrder;
    // The pairs of this pass with a box that is not still (sorted before they join the pairs
    // kept from the last pass).
    std::vector<detail::PairEntry> freshPairs;
    std::uint64_t overlapPass = 0;  // counts the passes of findTriggerPairs

    // Poses put aside while a frame is drawn with the interpolated ones.
    struct DrawnSwap {
        detail::BodyRec* body = nullptr;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1, 0, 0, 0};
        bool rotated = false;
        bool wasWritten = false;  // the transform was in step with the body before the swap
    };
    std::vector<DrawnSwap> drawnSwaps;

    // ---- membership (PhysicsWorld.cpp) ----
    void attachCollider(Collider& c);
    void detachCollider(Collider& c);
    void attachBody(Rigidbody& rb);
    void detachBody(Rigidbody& rb);
    // Puts a collider in its place (in a body or on its own), or takes it out.
    void place(detail::ColliderRec& r);
    void unplace(detail::ColliderRec& r);
    detail::BodyRec* findBody(const Collider& c) const;
    void colliderChanged(Collider& c, bool triggerFlipped);
    void rebuildBody(detail::BodyRec& b);
    void forgetPairs(const Collider& c);

    // ---- shapes and poses (PhysicsPoses.cpp; interpolation in DrawInterpolation.cpp) ----
    glm::vec3 halfExtentsOf(const detail::ColliderRec& r, glm::vec3 scale) const;
    btTransform colliderPose(const detail::ColliderRec& r) const;
    btTransform bodyPoseFromObject(const detail::BodyRec& b) const;
    void teleportBody(detail::BodyRec& b);
    void syncCollider(detail::ColliderRec& r, bool teleport);
    // Interpolation: a step's pose joins the last two; a teleport moves both along.
    void recordStepPose(detail::BodyRec& b);
    void shiftStepPoses(detail::BodyRec& b);
    // Gives a body the velocity its last noted move stands for (see BodyRec::velocityPending).
    void settleVelocity(detail::BodyRec& b);
    void preStep(double dt);
    // A trigger only rays look for: synced when a ray is cast rather than at every step.
    static bool rayOnly(const detail::ColliderRec& r) {
        return r.owner->isTrigger() && r.owner->isRayOnly();
    }
    // Brings the triggers only rays look for to their transforms (before a ray is cast).
    void syncRayOnly();
    void sweepFastBodies();
    void writeBack();

    // ---- contacts (PhysicsContacts.cpp; trigger overlaps in PhysicsTriggers.cpp, the step's
    // events in PhysicsEvents.cpp, rays in PhysicsRaycasts.cpp) ----
    static detail::ColliderRec* recOf(const Collider& c) { return c.rec_; }
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    bool mayMeet(const Collider& a, const Collider& b) const;
    // Puts the box of every active collider that takes part in trigger pairs in `placedBoxes`.
    void placeAllBoxes();
    // Refreshes an object's bounds in the broadphase, if it is in Bullet's world.
    void refreshAabb(btCollisionObject& o);
    // Takes a collider's own object out of Bullet's world, if it is in.
    void removeObject(btRigidBody& o);
    // Adds the trigger boxes along the ray to the callback's hits (triggers are not in Bullet's
    // world).
    void rayTestTriggers(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& cb) const;
    // Whether the boxes of two colliders overlap (see clearOverlap in PhysicsTriggers.cpp).
    static bool boxesOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b);
    void findTriggerPairs();
    void findSolidPairs();
    void dispatchEvents();
};

}  // namespace eng
