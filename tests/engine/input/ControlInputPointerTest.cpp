// The primary pointer and the touch list: edges, phases, ids, and the SDL mouse and finger
// events that feed them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/ControlInput.h"
#include "engine/input/InputTestSupport.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

const Touch* touchWithId(const ControlInput& in, int id) {
    for (const auto& t : in.touches()) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// The primary button through the script and through live mouse events behaves alike.
struct PointerSource {
    std::string label;
    std::function<void(ControlInput&, float, float, bool)> set;  // move to x, y with button
};

// Names the source in test listings instead of dumping its bytes.
void PrintTo(const PointerSource& source, std::ostream* os) {
    *os << source.label;
}

class ControlInputPrimaryPointer : public testing::TestWithParam<PointerSource> {
  protected:
    void set(float x, float y, bool down) { GetParam().set(in, x, y, down); }
    ControlInput in;
};

TEST_P(ControlInputPrimaryPointer, PressMoveReleaseGoesThroughEveryPhase) {
    in.beginFrame(kDt);
    set(100, 50, true);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 50));
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);

    in.beginFrame(kDt);
    set(110, 45, true);
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(10, -5));

    in.beginFrame(kDt);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(0, 0));

    in.beginFrame(kDt);
    set(110, 45, false);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);

    in.beginFrame(kDt);
    EXPECT_FALSE(in.pointerUp());
    EXPECT_TRUE(in.touches().empty());
}

TEST_P(ControlInputPrimaryPointer, TapWithinOneFrameShowsBothEdges) {
    in.beginFrame(kDt);
    set(20, 30, true);
    set(20, 30, false);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    // The touch list shows the tap as began now and ended next frame, as a phone would.
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(20, 30));

    in.beginFrame(kDt);
    EXPECT_FALSE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);

    in.beginFrame(kDt);
    EXPECT_TRUE(in.touches().empty());
}

TEST_P(ControlInputPrimaryPointer, MovingWithoutButtonMakesNoTouch) {
    in.beginFrame(kDt);
    set(5, 6, false);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(5, 6));
    EXPECT_FALSE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_TRUE(in.touches().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ControlInputPrimaryPointer,
    testing::Values(PointerSource{"Script", [](ControlInput& in, float x, float y,
                                               bool down) { in.scriptPointer(x, y, down); }},
                    PointerSource{"SdlEvent",
                                  [](ControlInput& in, float x, float y, bool down) {
                                      const glm::vec2 from = in.pointerPosition();
                                      const int ix = static_cast<int>(x), iy = static_cast<int>(y);
                                      in.handleSdlEvent(test::mouseMotion(ix, iy, ix - int(from.x),
                                                                          iy - int(from.y)));
                                      if (down != in.pointerHeld()) {
                                          in.handleSdlEvent(
                                              test::mouseButton(SDL_BUTTON_LEFT, down, ix, iy));
                                      }
                                  }}),
    [](const testing::TestParamInfo<PointerSource>& info) { return info.param.label; });

TEST(ControlInputPointer, BottomLeftOriginUsesTheWindowHeight) {
    ControlInput in;
    in.setWindowSize(800, 600);
    in.scriptPointer(30, 100, false);
    EXPECT_EQ(in.pointerPosition(PointerOrigin::BottomLeft), glm::vec2(30, 500));
    EXPECT_EQ(in.pointerPosition(PointerOrigin::TopLeft), glm::vec2(30, 100));
}

TEST(ControlInputPointer, OtherMouseButtonsKeepTheirOwnNumbersAndMakeNoTouch) {
    struct Case {
        Uint8 sdlButton;
        int button;
    };
    for (const Case c : {Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2},
                         Case{SDL_BUTTON_X1, 3}, Case{SDL_BUTTON_X2, 4}}) {
        ControlInput in;
        in.beginFrame(kDt);
        in.handleSdlEvent(test::mouseButton(c.sdlButton, true, 1, 1));
        EXPECT_TRUE(in.pointerDown(c.button)) << int(c.sdlButton);
        EXPECT_TRUE(in.pointerHeld(c.button)) << int(c.sdlButton);
        EXPECT_FALSE(in.pointerHeld(0)) << int(c.sdlButton);
        EXPECT_TRUE(in.touches().empty()) << int(c.sdlButton);
        in.handleSdlEvent(test::mouseButton(c.sdlButton, false, 1, 1));
        EXPECT_TRUE(in.pointerUp(c.button)) << int(c.sdlButton);
    }
}

TEST(ControlInputFingers, FingersScaleToTheWindowAndTakeTheSmallestFreeId) {
    ControlInput in;
    in.setWindowSize(800, 600);
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 7, 1001, 0.5f, 0.25f));
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 7, 1002, 0.1f, 0.9f));
    ASSERT_EQ(in.touches().size(), 2u);
    ASSERT_NE(touchWithId(in, 0), nullptr);
    ASSERT_NE(touchWithId(in, 1), nullptr);
    EXPECT_EQ(touchWithId(in, 0)->position, glm::vec2(400, 150));
    EXPECT_NEAR(touchWithId(in, 1)->position.x, 80.0f, 1e-3f);
    EXPECT_NEAR(touchWithId(in, 1)->position.y, 540.0f, 1e-3f);

    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERMOTION, 7, 1002, 0.2f, 0.9f));
    in.handleSdlEvent(test::finger(SDL_FINGERUP, 7, 1001, 0.5f, 0.25f));
    EXPECT_EQ(touchWithId(in, 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touchWithId(in, 1)->phase, TouchPhase::Moved);
    EXPECT_NEAR(touchWithId(in, 1)->deltaPosition.x, 80.0f, 1e-3f);

    // Id 0 is free again once its end was reported; a new finger reuses it.
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 7, 1003, 0.9f, 0.1f));
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(touchWithId(in, 0)->phase, TouchPhase::Began);
    EXPECT_EQ(touchWithId(in, 1)->phase, TouchPhase::Stationary);

    // Stray motion or lift of a finger that is not down changes nothing.
    in.handleSdlEvent(test::finger(SDL_FINGERUP, 7, 555, 0.0f, 0.0f));
    in.handleSdlEvent(test::finger(SDL_FINGERMOTION, 7, 556, 0.0f, 0.0f));
    EXPECT_EQ(in.touches().size(), 2u);
}

TEST(ControlInputFingers, TouchAndMouseSynthesisedBySdlAreNotCountedTwice) {
    ControlInput in;
    in.setWindowSize(100, 100);
    in.beginFrame(kDt);
    // SDL turns the first finger into mouse events too, at whole pixels: the finger alone
    // makes the touch and drives the pointer.
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 3, 1, 0.505f, 0.505f));
    in.handleSdlEvent(test::mouseMotion(50, 50, 0, 0, SDL_TOUCH_MOUSEID));
    in.handleSdlEvent(test::mouseButton(SDL_BUTTON_LEFT, true, 50, 50, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_TRUE(in.touches()[0].pointer);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_NEAR(in.pointerPosition().x, 50.5f, 1e-3f);
    EXPECT_NEAR(in.pointerPosition().y, 50.5f, 1e-3f);
    // SDL's mouse release alone is no release: the finger is still down.
    in.beginFrame(kDt);
    in.handleSdlEvent(test::mouseButton(SDL_BUTTON_LEFT, false, 50, 50, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());

    // And touches that SDL makes from the real mouse would double the mouse's own touch.
    ControlInput desk;
    desk.beginFrame(kDt);
    desk.handleSdlEvent(test::mouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    desk.handleSdlEvent(test::finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
    EXPECT_EQ(desk.touches().size(), 1u);
}

TEST(ControlInputFingers, TheFirstFingerDrivesThePointerUntilItLifts) {
    ControlInput in;
    in.setWindowSize(100, 100);
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 3, 1, 0.2f, 0.2f));
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 3, 2, 0.8f, 0.8f));
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_TRUE(touchWithId(in, 0)->pointer);
    EXPECT_FALSE(touchWithId(in, 1)->pointer);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(20, 20));

    // The second finger moves and the pointer stays; the first moves and it follows.
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERMOTION, 3, 2, 0.7f, 0.7f));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(20, 20));
    in.handleSdlEvent(test::finger(SDL_FINGERMOTION, 3, 1, 0.3f, 0.2f));
    EXPECT_NEAR(in.pointerPosition().x, 30.0f, 1e-3f);
    EXPECT_TRUE(in.pointerHeld());

    // The first lifts: the pointer lets go, and the finger still down does not take it over.
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERUP, 3, 1, 0.3f, 0.2f));
    EXPECT_TRUE(in.pointerUp());
    in.beginFrame(kDt);
    in.handleSdlEvent(test::finger(SDL_FINGERMOTION, 3, 2, 0.6f, 0.6f));
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_NEAR(in.pointerPosition().x, 30.0f, 1e-3f);

    // A new finger takes it.
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 3, 3, 0.9f, 0.1f));
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(90, 10));
}

TEST(ControlInputFingers, MouseAndFingerTouchesShareTheIdSpace) {
    ControlInput in;
    in.setWindowSize(100, 100);
    in.beginFrame(kDt);
    in.scriptPointer(10, 10, true);
    in.handleSdlEvent(test::finger(SDL_FINGERDOWN, 3, 9, 0.5f, 0.5f));
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(touchWithId(in, 0)->position, glm::vec2(10, 10));  // the mouse came first
    EXPECT_EQ(touchWithId(in, 1)->position, glm::vec2(50, 50));
}

}  // namespace
}  // namespace eng
