// Ray casts: through Bullet's world for solids, box by box for triggers.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Longest ray we trace: Bullet's ray fractions lose precision beyond this.
constexpr float kMaxRayLength = 10000.0f;

// Gathers the hits of one cast, fed first by Bullet's world query and then by rayTestTriggers.
// With `all` null, m_closestHitFraction shrinks at each accepted hit, so a later hit has to be
// nearer to count. With `all` set it stays put and hits are appended in whatever order they are
// met.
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
        // For a body's compound shape Bullet passes the child's index here; a lone box has no
        // shape info and gives -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.colliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged discards the hit, so the ray carries on to whatever
        // lies behind an inactive collider.
        if (!c || !c->isActiveAndEnabled()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.rigidbody = c->attachedRigidbody();
        // The fraction runs from 0 to 1 over `length`: 0.25 on a ray of 40 gives 10. The point
        // below is right only because callers pass a unit direction.
        hit.distance = r.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = glm::normalize(toGlm(n));
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        // Bullet reports only box hits below this fraction, so `nearest` can be overwritten
        // without comparing distances.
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
        // A hit at the very origin cannot be beaten. When collecting all hits the fraction stays
        // at 1, so this never cuts the walk short.
        if (cb.m_closestHitFraction == btScalar(0)) return;
        const btTransform& pose = r.object->getWorldTransform();
        btVector3 lo, hi, normal;
        r.shape->getAabb(pose, lo, hi);
        // btRayAabb takes its limit from this variable and overwrites it with the entry fraction,
        // hence a copy: cb's own fraction must change only on a real hit.
        btScalar lambda = cb.m_closestHitFraction;
        if (!btRayAabb(from, to, lo, hi, lambda, normal)) continue;
        // The bounds of a turned box are larger than the box, so the shape itself decides.
        btCollisionWorld::rayTestSingle(fromPose, toPose, r.object.get(), r.shape.get(), pose, cb);
    }
}

namespace {

// Bad vectors or a NaN distance are logged; a zero or negative distance just finds nothing,
// silently. The direction need not be unit length.
bool rayInputsValid(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    const float len = glm::length(direction);
    // A NaN or infinity in any coordinate carries into the sum, so one check covers all three.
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
    // An infinite maxDistance is allowed and ends up as kMaxRayLength here.
    const float len = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(*impl_, origin, dir, len, hitTriggers, nullptr);
    if (hitTriggers) impl_->syncRayOnly();
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * len), cb);
    // Shares cb with the solid pass: after a solid hit at fraction 0.3, triggers whose bounds the
    // ray enters later are skipped.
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
    if (hitTriggers) impl_->syncRayOnly();
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * len), cb);
    if (hitTriggers) impl_->rayTestTriggers(toBt(origin), toBt(origin + dir * len), cb);
    // Hits arrive in traversal order, solids before triggers, so they need sorting; the order of
    // equal distances is unspecified.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace eng
