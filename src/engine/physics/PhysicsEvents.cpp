// The step's events: trigger enters and exits and collision begins, told to the components of
// both sides while the pair lasts.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <iterator>

namespace eng {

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
    // Most steps start and end no pair: the same keys in order, nothing to tell apart.
    auto sameKeys = [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& p, const auto& q) { return p.key == q.key; });
    };
    if (!sameKeys(triggerPairs, triggerScratch)) {
        std::set_difference(triggerPairs.begin(), triggerPairs.end(), triggerScratch.begin(),
                            triggerScratch.end(), std::back_inserter(exits));
        std::set_difference(triggerScratch.begin(), triggerScratch.end(), triggerPairs.begin(),
                            triggerPairs.end(), std::back_inserter(enters));
    }
    if (!sameKeys(solidPairs, solidScratch)) {
        std::set_difference(solidScratch.begin(), solidScratch.end(), solidPairs.begin(),
                            solidPairs.end(), std::back_inserter(begins));
    }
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

}  // namespace eng
