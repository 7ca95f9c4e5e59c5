// The accelerometer (scripted, simulated from keys or the mouse, converted from a sensor) and
// the head pose (scripted, from the right stick, from the mouse).

#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "engine/input/ControlInput.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

void expectVec(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(ControlInputAccel, RestsFlatAndScriptedValueIsExactAndHeld) {
    ControlInput in;
    in.beginFrame(kDt);
    expectVec(in.acceleration(), {0, 0, -1});

    in.scriptAccel(0.25f, -0.5f, 0.8f);
    for (int i = 0; i < 30; ++i) {
        in.beginFrame(kDt);
        in.scriptKey(eng::Key::Left, true);  // the keys' simulated tilt no longer counts
        EXPECT_EQ(in.acceleration(), glm::vec3(0.25f, -0.5f, 0.8f));
    }
    in.scriptAccel(0, 0, 0);  // a zero reading is allowed: the game steers 0 with it
    in.beginFrame(kDt);
    EXPECT_EQ(in.acceleration(), glm::vec3(0));
}

TEST(ControlInputAccel, SteeringKeysTiltSmoothlyAndKeepOneG) {
    ControlInput in;
    float last = 0.0f;
    in.scriptKey(eng::Key::Right, true);
    for (int i = 0; i < 60; ++i) {
        in.beginFrame(kDt);
        const glm::vec3 a = in.acceleration();
        EXPECT_NEAR(glm::length(a), 1.0f, 1e-4f) << "frame " << i;
        EXPECT_GE(a.x, last);
        EXPECT_LE(a.x - last, 0.05f);  // no jump
        last = a.x;
    }
    EXPECT_NEAR(last, ControlInput::kKeyTilt, 1e-4f);

    in.scriptKey(eng::Key::Right, false);
    in.scriptKey(eng::Key::A, true);
    for (int i = 0; i < 90; ++i)
        in.beginFrame(kDt);
    EXPECT_NEAR(in.acceleration().x, -ControlInput::kKeyTilt, 1e-4f);
    EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-4f);
}

TEST(ControlInputAccel, MouseAcrossTheWindowTiltsUpToSixtyDegrees) {
    struct Case {
        float x;
        float degrees;
    };
    const float s60 = std::sin(glm::radians(60.0f));
    for (const Case c :
         {Case{0, -60}, Case{250, -30}, Case{500, 0}, Case{1000, 60}, Case{1500, 60}}) {
        ControlInput in;
        in.setWindowSize(1000, 500);
        in.setAccelFromMouse(true);
        in.scriptKey(eng::Key::Left, true);  // ignored while the mouse tilts
        in.beginFrame(kDt);
        in.scriptPointer(c.x, 100, false);
        const glm::vec3 a = in.acceleration();
        EXPECT_NEAR(a.x, std::sin(glm::radians(c.degrees)), 1e-4f) << c.x;
        EXPECT_NEAR(glm::length(a), 1.0f, 1e-4f) << c.x;
        EXPECT_LE(std::abs(a.x), s60 + 1e-4f) << c.x;
    }
}

// Readings a phone's sensor would give, in SDL's device axes and m/s^2 (the push holding the
// device up), for a phone flat on a table, held upright as displayed, and tilted so that the
// displayed picture's right edge goes down.
TEST(ControlInputAccel, SensorReadingsFollowTheDisplayedOrientation) {
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        const char* label;
        SDL_DisplayOrientation orientation;
        glm::vec3 upright;    // device axis pointing to the top of the display, times g
        glm::vec3 rightDown;  // reading with the display's right edge straight down
    };
    const Case cases[] = {
        {"natural", SDL_ORIENTATION_UNKNOWN, {0, g, 0}, {-g, 0, 0}},
        {"portrait", SDL_ORIENTATION_PORTRAIT, {0, g, 0}, {-g, 0, 0}},
        {"landscape, right side up", SDL_ORIENTATION_LANDSCAPE, {g, 0, 0}, {0, g, 0}},
        {"landscape, left side up", SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-g, 0, 0}, {0, -g, 0}},
        {"portrait upside down", SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, -g, 0}, {g, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectVec(ControlInput::accelFromSensor({0, 0, g}, c.orientation), {0, 0, -1});
        expectVec(ControlInput::accelFromSensor(c.upright, c.orientation), {0, -1, 0});
        expectVec(ControlInput::accelFromSensor(c.rightDown, c.orientation), {1, 0, 0});
        // Half way: tilting right steers right, as the game reads x / length.
        const glm::vec3 a = ControlInput::accelFromSensor(
            (c.upright + c.rightDown) * std::sqrt(0.5f), c.orientation);
        EXPECT_GT(a.x / glm::length(a), 0.7f);
    }
}

TEST(ControlInputHead, ScriptedPoseIsExactAndHeld) {
    ControlInput in;
    in.beginFrame(kDt);
    EXPECT_EQ(in.headPose().yaw, 0.0f);
    in.scriptHead(270.0f, -0.08f);
    for (int i = 0; i < 5; ++i) {
        in.beginFrame(kDt);
        EXPECT_EQ(in.headPose().yaw, 270.0f);
        EXPECT_EQ(in.headPose().pitch, -0.08f);
    }
}

TEST(ControlInputHead, RightStickTurnsAtARateAndWraps) {
    ControlInput in;
    in.scriptGamepadConnect(true);
    in.scriptHead(170.0f, 80.0f);
    in.scriptGamepadAxis("RightX", 1.0f);
    in.scriptGamepadAxis("RightY", 1.0f);  // stick down looks down
    for (int i = 0; i < 20; ++i)
        in.beginFrame(kDt);  // a third of a second at 90 deg/s
    in.beginFrame(kDt);
    in.scriptGamepadAxis("RightX", 0.1f);  // inside the dead zone: no drift
    in.scriptGamepadAxis("RightY", 0.1f);
    const HeadPose p = in.headPose();
    EXPECT_NEAR(p.yaw, -160.0f, 1e-2f);  // 170 + 30 wraps to -160
    EXPECT_EQ(p.pitch, 90.0f);           // clamped: one cannot look past straight down
    for (int i = 0; i < 20; ++i)
        in.beginFrame(kDt);
    EXPECT_NEAR(in.headPose().yaw, -160.0f, 1e-2f);
}

TEST(ControlInputHead, MouseMotionTurnsTheHeadOnlyWhenAsked) {
    ControlInput in;
    in.beginFrame(kDt);
    in.scriptPointer(100, 100, false);
    in.scriptPointer(200, 80, false);
    EXPECT_EQ(in.headPose().yaw, 0.0f);

    in.setHeadFromMouse(true);
    in.beginFrame(kDt);
    in.scriptPointer(300, 100, false);  // 100 px right, 20 px down
    EXPECT_NEAR(in.headPose().yaw, 100 * ControlInput::kHeadDegreesPerPixel, 1e-4f);
    EXPECT_NEAR(in.headPose().pitch, 20 * ControlInput::kHeadDegreesPerPixel, 1e-4f);
}

}  // namespace
}  // namespace eng
