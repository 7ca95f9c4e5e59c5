// The named axes: key easing, the on-screen rig's virtual value and the gamepad stick, and how
// the strongest of them wins.

#include <gtest/gtest.h>

#include "engine/input/ControlInput.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kPerFrame = ControlInput::kAxisSensitivity / 60.0f;  // 0.05

class ControlInputAxes : public testing::Test {
  protected:
    // Runs n frames, reading the axis at the end of each; returns the last reading.
    float frames(int n, const char* name = "Horizontal") {
        float v = 0.0f;
        for (int i = 0; i < n; ++i) {
            in.beginFrame(kDt);
            v = in.axis(name);
        }
        return v;
    }
    // Frames until the axis reads target, at most limit; returns how many it took.
    int framesUntil(float target, int limit = 100, const char* name = "Horizontal") {
        for (int i = 1; i <= limit; ++i) {
            in.beginFrame(kDt);
            if (in.axis(name) == target) return i;
        }
        return -1;
    }

    ControlInput in;
};

TEST_F(ControlInputAxes, KeyRisesAtSensitivityAndReachesOneInAThirdOfASecond) {
    in.beginFrame(kDt);
    in.scriptKey(eng::Key::Right, true);
    // The press moves the axis in the frame it happens.
    EXPECT_NEAR(in.axis("Horizontal"), kPerFrame, 1e-5f);
    EXPECT_NEAR(frames(9), 10 * kPerFrame, 1e-4f);
    const int more = framesUntil(1.0f);
    EXPECT_GE(more, 9);  // 20 frames in all, allowing one for rounding
    EXPECT_LE(more, 11);
    EXPECT_EQ(frames(5), 1.0f);  // and stays there
}

TEST_F(ControlInputAxes, ReleasedKeyFallsBackToZeroAtGravity) {
    in.scriptKey(eng::Key::D, true);
    frames(30);
    ASSERT_EQ(in.axis("Horizontal"), 1.0f);
    in.beginFrame(kDt);
    in.scriptKey(eng::Key::D, false);
    EXPECT_NEAR(in.axis("Horizontal"), 1.0f - kPerFrame, 1e-5f);
    EXPECT_NEAR(frames(9), 0.5f, 1e-4f);
    const int more = framesUntil(0.0f);
    EXPECT_GE(more, 9);
    EXPECT_LE(more, 11);
}

TEST_F(ControlInputAxes, OppositeKeySnapsThroughZero) {
    in.scriptKey(eng::Key::Right, true);
    frames(30);
    in.beginFrame(kDt);
    in.scriptKey(eng::Key::Right, false);
    in.scriptKey(eng::Key::Left, true);
    // From +1 straight to 0, then one step toward -1: no slow glide back through the middle.
    EXPECT_NEAR(in.axis("Horizontal"), -kPerFrame, 1e-5f);
    EXPECT_NEAR(frames(19), -1.0f, 1e-4f);
}

TEST_F(ControlInputAxes, BothDirectionsHeldCancelOut) {
    in.scriptKey(eng::Key::A, true);
    frames(10);
    in.scriptKey(eng::Key::D, true);
    EXPECT_EQ(in.axisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(frames(1), -0.5f + kPerFrame, 1e-4f);  // falls back, no snap
}

TEST_F(ControlInputAxes, VerticalUsesUpDownAndWs) {
    struct Case {
        eng::Key key;
        float raw;
    };
    for (const Case c : {Case{eng::Key::Up, 1.0f}, Case{eng::Key::W, 1.0f},
                         Case{eng::Key::Down, -1.0f}, Case{eng::Key::S, -1.0f}}) {
        ControlInput fresh;
        fresh.beginFrame(kDt);
        fresh.scriptKey(c.key, true);
        EXPECT_EQ(fresh.axisRaw("Vertical"), c.raw) << eng::keyName(c.key);
        EXPECT_NEAR(fresh.axis("Vertical"), c.raw * kPerFrame, 1e-5f) << eng::keyName(c.key);
        EXPECT_EQ(fresh.axisRaw("Horizontal"), 0.0f) << eng::keyName(c.key);
    }
}

TEST_F(ControlInputAxes, EasingDoesNotDependOnWhenTheGameReads) {
    // One reader reads every frame, the other only at the end: the axis must agree, so that
    // a frame in which nothing reads the axis still moves it.
    ControlInput sparse;
    for (int i = 0; i < 40; ++i) {
        const bool right = i < 12 || (i >= 20 && i < 26);
        for (ControlInput* c : {&in, &sparse}) {
            c->beginFrame(kDt);
            c->scriptKey(eng::Key::Right, right);
        }
        const float dense = in.axis("Horizontal");
        if (i % 7 == 6) {
            EXPECT_FLOAT_EQ(sparse.axis("Horizontal"), dense) << "frame " << i;
        }
    }
    EXPECT_FLOAT_EQ(sparse.axis("Horizontal"), in.axis("Horizontal"));
}

TEST_F(ControlInputAxes, ZeroDeltaFreezesTheEasing) {
    in.beginFrame(0.0);
    in.scriptKey(eng::Key::Right, true);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(in.axisRaw("Horizontal"), 1.0f);
}

TEST_F(ControlInputAxes, VirtualAxisIsHeldUntilChangedAndClamped) {
    in.setVirtualAxis("Horizontal", -0.4f);
    EXPECT_FLOAT_EQ(frames(50), -0.4f);
    EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), -0.4f);
    in.setVirtualAxis("Horizontal", 7.0f);
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    in.setVirtualAxis("Horizontal", 0.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    // The rig may define axes of its own; they read their virtual value only.
    in.setVirtualAxis("Throttle", 0.25f);
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 0.25f);
    EXPECT_EQ(in.axis("NoSuchAxis"), 0.0f);
}

// The strongest source wins, whatever its sign.
TEST(ControlInputAxisSources, StrongestSourceWins) {
    struct Case {
        const char* label;
        float virtualValue;
        int keyFrames;  // frames Right is held, 0.05 each
        float leftX;    // scripted stick
        float expected;
    };
    const float dz = ControlInput::kStickDeadZone;
    const Case cases[] = {
        {"virtual only", 0.3f, 0, 0.0f, 0.3f},
        {"keys beat weaker virtual", 0.3f, 10, 0.0f, 0.5f},
        {"stronger negative virtual beats keys", -0.8f, 10, 0.0f, -0.8f},
        {"stick rescaled past its dead zone", 0.0f, 0, 0.6f, (0.6f - dz) / (1.0f - dz)},
        {"stick inside dead zone is zero", 0.0f, 0, 0.15f, 0.0f},
        {"full stick left", 0.2f, 4, -1.0f, -1.0f},
        {"weak stick loses to keys", 0.0f, 10, -0.3f, 0.5f},
    };
    for (const auto& c : cases) {
        ControlInput in;
        in.scriptGamepadConnect(true);
        in.scriptGamepadAxis("LeftX", c.leftX);
        in.setVirtualAxis("Horizontal", c.virtualValue);
        in.scriptKey(eng::Key::Right, c.keyFrames > 0);
        for (int i = 0; i < std::max(c.keyFrames, 1); ++i) {
            in.beginFrame(c.keyFrames > 0 ? kDt : 0.0);
            in.axis("Horizontal");
        }
        EXPECT_NEAR(in.axis("Horizontal"), c.expected, 1e-4f) << c.label;
    }
}

TEST(ControlInputAxisSources, StickYIsFlippedSoUpIsPositive) {
    ControlInput in;
    in.scriptGamepadConnect(true);
    in.scriptGamepadAxis("LeftY", -1.0f);  // pushed up: SDL's y grows downward
    in.beginFrame(kDt);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_EQ(in.axisRaw("Vertical"), 1.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    in.scriptGamepadConnect(false);  // an unplugged pad stops steering
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace eng
