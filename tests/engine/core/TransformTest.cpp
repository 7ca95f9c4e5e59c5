// World poses and versions of transforms down a chain of parents, as things above them move,
// turn, switch parents and are read at odd moments (poses are cached until something changes).
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

namespace eng {
namespace {

// root holds mid and mid holds leaf. The members are references, so the objects must outlive the
// chain.
struct Chain {
    GameObject& root;
    GameObject& mid;
    GameObject& leaf;
    GameObject& spare;  // another root, for re-parenting
};

// Steps build on one another: each expected position includes every step before it, so moving or
// removing one changes those that follow.
struct TransformStep {
    const char* what;
    std::function<void(Chain&)> act;
    glm::vec3 leafPosition;  // where the leaf ends up in the world
    bool leafMoves;          // whether its world matrix changed
};

// Stricter than ==: 0.0 and -0.0 differ here, so it proves that two values came from the same
// arithmetic or a plain copy.
bool sameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What every transform must agree with at any time: its position is the matrix's last column, a
// root's world pose is its local pose, and a child's is the parent's pose times its own.
void expectConsistent(const Transform& t) {
    const glm::mat4& m = t.localToWorld();
    EXPECT_TRUE(sameBits(t.position(), glm::vec3(m[3])));
    if (const GameObject* p = t.gameObject().parent()) {
        const glm::vec3 expected = p->transform().transformPoint(t.localPosition());
        // The two positions come by different routes and may round differently, so they are
        // compared within a tolerance.
        EXPECT_LT(glm::length(t.position() - expected), 1e-4f);
        // The rotation must match bit for bit, so the parent goes on the left and the product is
        // normalized; even an equivalent formula in Transform could fail this.
        const glm::quat r = glm::normalize(p->transform().rotation() * t.localRotation());
        EXPECT_TRUE(sameBits(t.rotation(), r));
    } else {
        EXPECT_TRUE(sameBits(t.position(), t.localPosition()));
        EXPECT_TRUE(sameBits(t.rotation(), t.localRotation()));
    }
}

TEST(TransformChain, WorldPoseAndVersionFollowEveryChangeAbove) {
    FrameHost host;
    auto& root = host.createObject("root");
    auto& mid = host.createObject("mid", &root);
    auto& leaf = host.createObject("leaf", &mid);
    auto& spare = host.createObject("spare");
    // One unit along Z for mid and one for leaf puts the leaf at (0, 0, 2) to begin with.
    mid.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({0, 0, 1});
    Chain c{root, mid, leaf, spare};

    const TransformStep steps[] = {
        {"root moves",
         [](Chain& k) {
             k.root.transform().setPosition({10, 0, 0});
         },
         {10, 0, 2},
         true},
        {"root read, then moves again",
         [](Chain& k) {
             (void)k.root.transform().position();
             k.root.transform().translate({0, 5, 0}, Space::World);
         },
         {10, 5, 2},
         true},
        {"root turns a quarter about Y",
         [](Chain& k) {
             // A quarter turn about Y carries +Z to +X, so the leaf's offset from root goes from
             // (0, 0, 2) to (2, 0, 0).
             k.root.transform().rotate({0, 90, 0}, Space::World);
         },
         {12, 5, 0},
         true},
        {"mid turns back about its own Y",
         [](Chain& k) {
             // mid sits at (11, 5, 0) and its world rotation is now cancelled out, so the leaf is
             // one unit along world Z again.
             k.mid.transform().rotate({0, -90, 0});
         },
         {11, 5, 1},
         true},
        {"leaf reads its pose, then the root moves twice",
         [](Chain& k) {
             (void)k.leaf.transform().rotation();
             k.root.transform().translate({1, 0, 0}, Space::World);
             // The second move comes with no read in between, so marking an already outdated pose
             // again must not lose it.
             k.root.transform().translate({1, 0, 0}, Space::World);
         },
         {13, 5, 1},
         true},
        {"spare moves: nothing above the leaf",
         [](Chain& k) {
             k.spare.transform().setPosition({-4, 0, 0});
         },
         {13, 5, 1},
         false},
        {"leaf moves under spare keeping its world pose",
         [](Chain& k) { k.leaf.setParent(&k.spare, true); },
         {13, 5, 1},
         true},
        {"spare turns: the leaf swings round it",
         [](Chain& k) {
             // The leaf's local position is (17, 5, 1) after the move under spare. A half turn
             // negates x and z, and adding spare's (-4, 0, 0) gives (-21, 5, -1).
             k.spare.transform().setEulerAngles({0, 180, 0});
         },
         {-21, 5, -1},
         true},
        {"leaf becomes a root keeping its local pose",
         [](Chain& k) { k.leaf.setParent(nullptr, false); },
         {17, 5, 1},
         true},
        {"root moves: the leaf no longer follows",
         [](Chain& k) {
             // root keeps its quarter turn, so mid now stands at (1, 0, 0) with no world rotation.
             // The later steps start from there.
             k.root.transform().setPosition({0, 0, 0});
         },
         {17, 5, 1},
         false},
        {"leaf back under mid without keeping its pose",
         [](Chain& k) { k.leaf.setParent(&k.mid, false); },
         {18, 5, 1},
         true},
        {"leaf alone moves",
         [](Chain& k) {
             k.leaf.transform().setLocalPosition({0, 0, 2});
         },
         {1, 0, 2},
         true},
        {"leaf moves, then mid turns before anyone reads",
         [](Chain& k) {
             k.leaf.transform().setLocalPosition({0, 0, 3});
             // mid faces +X again, so the leaf's new offset of 3 lands on that axis: 1 + 3 = 4.
             // Both changes must show in the first read after them.
             k.mid.transform().rotate({0, 90, 0});
         },
         {4, 0, 0},
         true},
        {"mid alone moves",
         [](Chain& k) {
             // root's turn maps mid's local (0, 0, 2) to (2, 0, 0), and the leaf is 3 further
             // along X.
             k.mid.transform().setLocalPosition({0, 0, 2});
         },
         {5, 0, 0},
         true},
    };
    std::uint64_t version = leaf.transform().version();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(c);
        // Read before any pose of this step, so the version has to notice a change above without a
        // position read to trigger it.
        const std::uint64_t now = leaf.transform().version();
        EXPECT_EQ(now != version, s.leafMoves);
        version = now;
        EXPECT_LT(glm::length(leaf.transform().position() - s.leafPosition), 1e-4f)
            << leaf.transform().position().x << ", " << leaf.transform().position().y << ", "
            << leaf.transform().position().z;
        // Checks the whole chain, and also leaves every pose freshly read, so the next step has to
        // outdate it.
        for (auto* o : {&root, &mid, &leaf, &spare})
            expectConsistent(o->transform());
    }
}

TEST(TransformChain, VersionReadWhileNothingChangedStaysPut) {
    FrameHost host;
    auto& root = host.createObject("root");
    auto& child = host.createObject("child", &root);
    // Taken before the first pose reads, so working out a pose for the first time must not count
    // as a change.
    const std::uint64_t v = child.transform().version();
    (void)root.transform().position();
    (void)root.transform().localToWorld();
    (void)child.transform().rotation();
    EXPECT_EQ(child.transform().version(), v);
    // Only the parent is scaled, yet the child's version must move, since its world matrix depends
    // on it.
    root.transform().setLocalScale({2, 2, 2});
    EXPECT_NE(child.transform().version(), v);
    EXPECT_FLOAT_EQ(child.transform().lossyScale().x, 2.0f);
}

}  // namespace
}  // namespace eng
