// Trigger overlaps: every box placed afresh after the step, candidates swept along the road,
// each pair tested box against box (clear cases here, near touching by Bullet's test), and the
// pairs of two boxes that stand still kept from the step before.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace eng {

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

bool bulletBoxesOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b);

}  // namespace

bool PhysicsWorld::Impl::boxesOverlap(const detail::ColliderRec& a, const detail::ColliderRec& b) {
    // The caller's sweep has found their bounds overlapping.
    const int clear = clearOverlap(a, b);
    return clear >= 0 ? clear == 1 : bulletBoxesOverlap(a, b);  // near touching: Bullet's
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

}  // namespace

void PhysicsWorld::Impl::placeAllBoxes() {
    placedBoxes.clear();
    const std::uint64_t pass = overlapPass;
    // `unwritten`: nothing was pushed into the collider's own object since the last pass read
    // it, so its box is as that pass found it (spares comparing the poses of still boxes).
    auto add = [&](detail::ColliderRec& r, const btTransform& pose, const btBoxShape* shape,
                   bool trigger, bool unwritten) {
        // An inactive collider meets nothing: it stays out of the pass, and is new to the
        // first pass that has it again.
        if (!r.owner->isActiveAndEnabled()) return;
        const bool known = r.changedPass != 0 && shape == r.passShape;
        if (!(known && unwritten)) {
            const btVector3 half = shape->getHalfExtentsWithMargin();
            if (!known || !sameXyz(half, r.passHalf) || !samePose(pose, r.passPose)) {
                r.passAxisAligned = pose.getBasis() == btMatrix3x3::getIdentity();
                if (r.passAxisAligned) {
                    // What btBoxShape::getAabb works out for a square box, to the bit: the
                    // half extents with margin times the unit axes are those half extents.
                    r.passMin = pose.getOrigin() - half;
                    r.passMax = pose.getOrigin() + half;
                } else {
                    shape->getAabb(pose, r.passMin, r.passMax);
                }
                r.passPose = pose;
                r.passHalf = half;
                r.passHalfSum = half.x() + half.y() + half.z();
                r.passShape = shape;
                r.changedPass = pass;
            }
        }
        if (r.placedPass + 1 != pass) r.changedPass = pass;  // not in the last pass
        r.placedPass = pass;
        detail::PlacedBox& box = placedBoxes.emplace_back();
        box.rec = &r;
        box.body = r.body;
        box.object = &r.owner->gameObject();
        box.aabbMin = r.passMin;
        box.aabbMax = r.passMax;
        box.id = r.id;
        box.trigger = trigger;
        box.still = r.changedPass != pass;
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
    //
    // Two boxes that are both still (as in the pass before, which had them both: road blocks
    // end to end, the coins on them) overlap now exactly when they did then, so their pair is
    // kept from the last pass's set, or stays out of it, without a look. Only pairs with a box
    // that moved, changed, or joined are tested.
    ++overlapPass;
    const std::uint64_t pass = overlapPass;
    placeAllBoxes();
    const std::size_t n = placedBoxes.size();
    auto lowZ = [&](std::uint32_t box) { return placedBoxes[box].aabbMin.z(); };
    if (boxOrder.size() != n) {
        boxOrder.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            boxOrder[i] = static_cast<std::uint32_t>(i);
        std::sort(boxOrder.begin(), boxOrder.end(),
                  [&](std::uint32_t x, std::uint32_t y) { return lowZ(x) < lowZ(y); });
    } else {
        // Last pass's order, put right by insertion: nearly sorted already. Which of two boxes
        // starting at the same z comes first changes no pair the sweep finds.
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint32_t box = boxOrder[i];
            const btScalar z = lowZ(box);
            std::size_t j = i;
            for (; j > 0 && lowZ(boxOrder[j - 1]) > z; --j)
                boxOrder[j] = boxOrder[j - 1];
            boxOrder[j] = box;
        }
    }
    freshPairs.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const detail::PlacedBox& p = placedBoxes[boxOrder[i]];
        for (std::size_t j = i + 1; j < n; ++j) {
            const detail::PlacedBox& q = placedBoxes[boxOrder[j]];
            if (q.aabbMin.z() > p.aabbMax.z()) break;
            if ((!p.trigger && !q.trigger) || (p.still && q.still)) continue;
            if (p.aabbMin.x() > q.aabbMax.x() || q.aabbMin.x() > p.aabbMax.x() ||
                p.aabbMin.y() > q.aabbMax.y() || q.aabbMin.y() > p.aabbMax.y()) {
                continue;
            }
            // mayMeet, from what placeAllBoxes noted (each box is an active collider of its own).
            if (p.body ? p.body == q.body : (!q.body && p.object == q.object)) continue;
            // Tested lower id first, so a pair is always asked the same way round.
            const bool straight = p.id < q.id;
            const detail::PlacedBox& a = straight ? p : q;
            const detail::PlacedBox& b = straight ? q : p;
            if (!boxesOverlap(*a.rec, *b.rec)) continue;
            detail::PairEntry& e = freshPairs.emplace_back();
            e.key = pairKey(a.id, b.id);
            e.a = a.rec->owner;
            e.b = b.rec->owner;
        }
    }
    // Each pair was met once in the sweep: sorted, and merged with the kept ones (no pair is
    // in both: a kept pair has two still boxes).
    std::sort(freshPairs.begin(), freshPairs.end());
    triggerScratch.clear();
    auto fresh = freshPairs.begin();
    for (const detail::PairEntry& e : triggerPairs) {
        const detail::ColliderRec* ra = recOf(*e.a);
        const detail::ColliderRec* rb = recOf(*e.b);
        if (!ra || !rb || !ra->stillIn(pass) || !rb->stillIn(pass)) continue;
        for (; fresh != freshPairs.end() && fresh->key < e.key; ++fresh)
            triggerScratch.push_back(*fresh);
        triggerScratch.push_back(e);
    }
    triggerScratch.insert(triggerScratch.end(), fresh, freshPairs.end());
}

}  // namespace eng
