// Solid contacts: the colliders behind Bullet's objects, and the touching pairs its manifolds
// and the sweeps found in a step.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace eng {

namespace {

// Solid contact points farther apart than this do not count as touching.
constexpr float kContactSlop = 0.01f;

// The velocity a contact reports. A dynamic body gives the one saved before the step, since the
// solver may have changed the current one by now. The record is used unchecked, so callers run
// mayMeet first, which turns down colliders that have none.
glm::vec3 velocityOf(const Collider& c) {
    const detail::ColliderRec& r = *PhysicsWorld::Impl::recOf(c);
    if (r.body) {
        return r.body->dynamic() ? toGlm(r.body->preStepVelocity)
                                 : toGlm(r.body->body->getLinearVelocity());
    }
    return r.object ? toGlm(r.object->getLinearVelocity()) : glm::vec3(0.0f);
}

}  // namespace

// The user index tells which record type the user pointer holds, so it must be tested before the
// cast. A body with several children needs a valid child index; without one the collider can't be
// told and the result is null.
Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == detail::kUserCollider) {
        return static_cast<detail::ColliderRec*>(o->getUserPointer())->owner;
    }
    if (o->getUserIndex() == detail::kUserBody) {
        const auto* b = static_cast<const detail::BodyRec*>(o->getUserPointer());
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size()) {
            return b->children[static_cast<std::size_t>(childIndex)]->owner;
        }
        // An index out of range, such as -1, still has one possible answer when there is a single
        // child.
        if (b->children.size() == 1) return b->children[0]->owner;
    }
    return nullptr;
}

bool PhysicsWorld::Impl::mayMeet(const Collider& a, const Collider& b) const {
    if (&a == &b || !a.rec_ || !b.rec_) return false;
    if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) return false;
    const detail::BodyRec* ba = a.rec_->body;
    const detail::BodyRec* bb = b.rec_->body;
    // Colliders of one body move as one, so they never touch each other.
    if (ba && ba == bb) return false;
    if (!ba && !bb && &a.gameObject() == &b.gameObject()) return false;
    return true;
}

// Rebuilds solidScratch from the manifolds, then adds the sweeps' hits, and ends with one entry
// per pair key.
void PhysicsWorld::Impl::findSolidPairs() {
    solidScratch.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Contact needs at least one dynamic side.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A manifold can hold points that are still apart: a gap of 0.008 counts as touching,
            // 0.02 does not.
            if (pt.getDistance() > kContactSlop) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || !mayMeet(*c0, *c1)) continue;
            const std::uint64_t key = pairKey(c0->rec_->id, c1->rec_->id);
            // Only the newest entry is compared, so consecutive points of a pair share it; a pair
            // that returns after another one opens a second entry, which the end of this function
            // drops.
            if (solidScratch.empty() || solidScratch.back().key != key) {
                detail::SolidEntry e;
                e.key = key;
                // The lower id becomes a, whichever order Bullet lists the two bodies in.
                const bool straight = c0->rec_->id < c1->rec_->id;
                e.a = straight ? c0 : c1;
                e.b = straight ? c1 : c0;
                e.va = velocityOf(*e.a);
                e.vb = velocityOf(*e.b);
                solidScratch.push_back(e);
            }
            detail::SolidEntry& e = solidScratch.back();
            // Once the fixed array is full, further points of the pair are left out.
            if (e.count >= static_cast<int>(e.points.size())) continue;
            // Stored from b's side towards a: Bullet's normal points from body 1 to body 0.
            ContactPoint cp;
            cp.separation = pt.getDistance();
            if (e.a == c0) {
                cp.normal = toGlm(pt.m_normalWorldOnB);
                cp.point = toGlm(pt.getPositionWorldOnB());
            } else {
                // Here b is body 0, so its surface point is the one on A and the normal turns
                // round: (0, 1, 0) becomes (0, -1, 0).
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
        // The whole list is searched, as the pair may sit anywhere in it. A pair that already has
        // manifold points keeps those.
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
    // unique drops only neighbours, so equal keys must first be brought together; the stable sort
    // leaves the entry found first in front, and that one stays.
    std::stable_sort(solidScratch.begin(), solidScratch.end());
    auto last = std::unique(solidScratch.begin(), solidScratch.end(),
                            [](const auto& x, const auto& y) { return x.key == y.key; });
    solidScratch.erase(last, solidScratch.end());
}

}  // namespace eng
