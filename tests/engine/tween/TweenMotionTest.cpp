/*
 * Checks what move, rotate, scale and shake tweens write to an object's transform. The tests set a
 * starting pose, start a tween, step the host part of the way or to the end, and compare the pose
 * with one worked out by hand. Linear easing is used wherever a pose is checked midway, so the
 * expected value is a plain fraction of the way. The shake tests build hosts of their own, because
 * the seed given to the host decides the offsets.
 */
#include "TweenFixture.h"

#include "engine/math/Rotation.h"

#include <memory>

using namespace eng;
using namespace eng::test;

namespace {

using Motion = TweenTest;

TEST_F(Motion, MoveToEndsOnTheTargetBeforeItsCompletionRunsOnce) {
    auto& o = object("O", {1, 1, 1});
    const glm::vec3 target(3.5f, -4.25f, 5.125f);
    int completions = 0;
    glm::vec3 seen(0.0f);
    const TweenId id =
        tweener.moveTo(o, target, {.duration = 0.5, .ease = Ease::InOutCubic, .completed = [&] {
                                       ++completions;
                                       // Records the position from inside the callback, which
                                       // proves the order: the target is written first, then the
                                       // completion runs.
                                       seen = o.transform().position();
                                   }});
    // One frame short of the 30 that half a second takes.
    frames(29);
    EXPECT_NE(o.transform().position(), target);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweener.count(), 1u);
    frames(1);
    EXPECT_EQ(o.transform().position(), target);
    EXPECT_EQ(seen, target) << "the completion sees the final value";
    frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweener.isRunning(id));
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(Motion, MoveToInLocalSpaceFollowsTheParent) {
    auto& parent = object("P", {10, 0, 0});
    auto& child = host.createObject("C", &parent);
    // With Space::Self the target is relative to the parent, so moving the parent halfway through
    // carries the child along without disturbing its local path.
    tweener.moveTo(child, {0, 0, 2}, {.duration = 0.5, .ease = Ease::Linear}, Space::Self);
    frames(15);
    parent.transform().setPosition({20, 0, 0});
    frames(15);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(0, 0, 2));
    EXPECT_TRUE(near(child.transform().position(), {20, 0, 2}));
}

TEST_F(Motion, MoveByGoesAlongTheObjectsOwnAxesAndAddsToOtherMotion) {
    auto& o = object("O", {1, 0, 0});
    o.transform().setRotation(math::euler({0, 90, 0}));  // forward (+Z) now points along +X
    // The local offset (0, 0, 2) becomes (2, 0, 0) in the world under this rotation. Starting at x
    // = 1, the object is at 2 halfway and at 3 at the end.
    tweener.moveBy(o, {0, 0, 2}, {.duration = 1.0, .ease = Ease::Linear});
    frames(30);
    EXPECT_TRUE(near(o.transform().position(), {2, 0, 0}));
    o.transform().translate({0, 5, 0}, Space::World);  // something else moves it meanwhile
    frames(30);
    // The lift of 5 survives because moveBy adds its share each frame instead of writing an
    // absolute position.
    EXPECT_TRUE(near(o.transform().position(), {3, 5, 0}));
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(Motion, MoveByInWorldSpaceIgnoresTheRotation) {
    auto& o = object();
    o.transform().setRotation(math::euler({0, 90, 0}));
    tweener.moveBy(o, {0, 0, 2}, {.duration = 0.25}, Space::World);
    frames(15);
    EXPECT_TRUE(near(o.transform().position(), {0, 0, 2}));
}

// Angles in degrees. The halfway column tells the short way from the long one, as both end in the
// same pose.
struct Turn {
    glm::vec3 start;
    glm::vec3 target;
    glm::vec3 halfway;  // each angle the short way round
};

class RotateTo : public TweenTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(RotateTo, TurnsEachAngleTheShortWayAndEndsOnTheTarget) {
    const Turn t = GetParam();
    auto& o = object();
    o.transform().setEulerAngles(t.start);
    tweener.rotateTo(o, t.target, {.duration = 1.0, .ease = Ease::Linear});
    frames(30);
    // Compares rotations rather than Euler angles, since one rotation has many spellings: -40 and
    // 320 degrees of yaw are the same.
    EXPECT_LT(math::angle(o.transform().rotation(), math::euler(t.halfway)), 0.01f);
    frames(30);
    EXPECT_LT(math::angle(o.transform().rotation(), math::euler(t.target)), 1e-3f);
    EXPECT_EQ(tweener.count(), 0u);
}

// In the first row 270 is the same as -90, so the short way from 10 is -100 degrees and its middle
// is 10 - 50 = -40. The last row is an exact half turn, where both ways are equally long; the
// positive one is expected.
INSTANTIATE_TEST_SUITE_P(
    Tween, RotateTo,
    ::testing::Values(Turn{{0, 10, 0}, {0, 270, 0}, {0, -40, 0}},      // yaw back through 0
                      Turn{{0, 0, 350}, {0, 0, 20}, {0, 0, 5}},        // roll forward through 0
                      Turn{{30, 0, 0}, {-20, 45, 10}, {5, 22.5f, 5}},  // all three at once
                      Turn{{0, 0, 0}, {0, 180, 0}, {0, 90, 0}}));

TEST_F(Motion, RotateToReadsTheRotationItStartsFrom) {
    auto& o = object();
    tweener.rotateTo(o, {0, 90, 0}, {.duration = 1.0, .delay = 0.5, .ease = Ease::Linear});
    frames(15);
    o.transform().setEulerAngles({0, 60, 0});  // turned by someone else before the start
    frames(45);
    // 60 frames are one second: half a second of delay and half of the turn. Halfway from 60 to 90
    // is 75; a start read when the tween was made would give 45.
    EXPECT_LT(math::angle(o.transform().rotation(), math::euler({0, 75, 0})), 0.01f);
}

TEST_F(Motion, ScaleToEndsOnTheTargetScale) {
    auto& o = object();
    tweener.scaleTo(o, {2, 0.5f, 3}, {.duration = 0.5, .ease = Ease::OutBack});
    frames(30);
    // OutBack overshoots on its way, so exact equality shows that the overshoot is gone at the
    // end.
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 0.5f, 3));
}

// The local positions of a one-second shake of an object at (1, 2, 3), frame by frame.
std::vector<glm::vec3> shakeTrace(std::uint64_t seed, glm::vec3 amount) {
    FrameHost host(seed);
    Tweener tweener(host);
    auto& o = host.createObject("O");
    o.transform().setLocalPosition({1, 2, 3});
    std::vector<glm::vec3> trace;
    tweener.shakePosition(o, amount, {.duration = 1.0, .updated = [&](float) {
                                          trace.push_back(o.transform().localPosition());
                                      }});
    // Runs ten frames past the end. The update callback adds 60 entries and the line after the
    // loop adds one more, so the trace has 61.
    for (int i = 0; i < 70; ++i)
        host.runFrame(1.0 / 60.0);
    trace.push_back(o.transform().localPosition());
    return trace;
}

TEST_F(Motion, ShakeFadesWithinItsAmountAndReturnsToTheStart) {
    const glm::vec3 start(1, 2, 3);
    const glm::vec3 amount(0.5f, 1.0f, 0.0f);
    const auto trace = shakeTrace(7, amount);
    ASSERT_EQ(trace.size(), 61u);
    float early = 0;
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        const glm::vec3 off = trace[i] - start;
        // The bound shrinks linearly to zero: at i = 29 it is 1 - 30 / 60 = 0.5, so y may be at
        // most 0.5 from the start. The small addition absorbs rounding.
        const float reach = 1.0f - static_cast<float>(i + 1) / 60.0f + 1e-4f;
        EXPECT_LE(std::abs(off.x), amount.x * reach) << "frame " << i;
        EXPECT_LE(std::abs(off.y), amount.y * reach) << "frame " << i;
        // An axis with an amount of zero must not move at all, so no tolerance is given.
        EXPECT_EQ(off.z, 0.0f);
        // Looks only at the first 20 frames, where the bound is still at least two thirds of the
        // amount.
        if (i < 20) early = std::max(early, std::abs(off.y));
    }
    EXPECT_GT(early, 0.3f) << "it does shake";
    EXPECT_EQ(trace[59], start) << "the last frame puts it back";
    EXPECT_EQ(trace.back(), start);
    EXPECT_EQ(shakeTrace(7, amount), trace) << "the host's seed makes the shake repeatable";
    EXPECT_NE(shakeTrace(8, amount), trace);
}

}  // namespace
