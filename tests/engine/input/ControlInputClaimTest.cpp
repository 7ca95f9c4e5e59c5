// A screen above the game (a full-screen ad) claims the input: the game then reads nothing
// pressed, the claiming screen reads the presses as they came, and whatever was held during a
// claim stays unseen until it is let go, so no press acts on a screen it did not begin on.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/ControlInput.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

// One kind of press, and how the game sees it.
struct Device {
    std::string label;
    std::function<void(ControlInput&)> connect;
    std::function<void(ControlInput&, bool)> press;  // true: down, false: up
    std::function<bool(const ControlInput&)> held;
    std::function<bool(const ControlInput&)> wentDown;
    std::function<bool(const ControlInput&)> wentUp;
};

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.label;
}

bool anyTouch(const ControlInput& in, std::function<bool(const Touch&)> test) {
    const auto& all = in.touches();
    return std::any_of(all.begin(), all.end(), test);
}

const Device kDevices[] = {
    {"Key", [](ControlInput&) {},
     [](ControlInput& in, bool down) { in.scriptKey(Key::Escape, down); },
     [](const ControlInput& in) { return in.key(Key::Escape); },
     [](const ControlInput& in) { return in.keyDown(Key::Escape) || in.anyKeyDown(); },
     [](const ControlInput& in) { return in.keyUp(Key::Escape); }},
    {"ArrowKeyAxis", [](ControlInput&) {},
     [](ControlInput& in, bool down) { in.scriptKey(Key::Down, down); },
     [](const ControlInput& in) { return in.key(Key::Down) || in.axisRaw("Vertical") != 0.0f; },
     [](const ControlInput& in) { return in.keyDown(Key::Down); },
     [](const ControlInput& in) { return in.keyUp(Key::Down); }},
    {"Pointer", [](ControlInput&) {},
     [](ControlInput& in, bool down) { in.scriptPointer(100, 100, down); },
     [](const ControlInput& in) { return in.pointerHeld(0); },
     [](const ControlInput& in) { return in.pointerDown(0) || in.anyKeyDown(); },
     [](const ControlInput& in) { return in.pointerUp(0); }},
    {"PadButton", [](ControlInput& in) { in.scriptGamepadConnect(true); },
     [](ControlInput& in, bool down) { in.scriptGamepadButton(kPadEast, down); },
     [](const ControlInput& in) { return in.gamepadButton(kPadEast); },
     [](const ControlInput& in) { return in.gamepadButtonDown(kPadEast) || in.anyKeyDown(); },
     [](const ControlInput& in) { return in.gamepadButtonUp(kPadEast); }},
    {"Stick", [](ControlInput& in) { in.scriptGamepadConnect(true); },
     [](ControlInput& in, bool down) { in.scriptGamepadAxis("LeftY", down ? 1.0f : 0.0f); },
     // A stick has no edges: pushed is its press.
     [](const ControlInput& in) {
         return in.gamepadAxis("LeftY") != 0.0f || in.axis("Vertical") != 0.0f;
     },
     [](const ControlInput& in) { return in.gamepadAxis("LeftY") != 0.0f; },
     [](const ControlInput&) { return false; }},
    {"Finger", [](ControlInput& in) { in.setWindowSize(800, 600); },
     [](ControlInput& in, bool down) {
         in.scriptFinger(3, down ? TouchPhase::Began : TouchPhase::Ended, 50, 50);
     },
     [](const ControlInput& in) {
         return anyTouch(in, [](const Touch& t) { return t.phase != TouchPhase::Ended; });
     },
     [](const ControlInput& in) {
         return anyTouch(in, [](const Touch& t) { return t.phase == TouchPhase::Began; });
     },
     [](const ControlInput& in) {
         return anyTouch(in, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
     }},
};

class ControlInputClaim : public testing::TestWithParam<Device> {
  protected:
    void SetUp() override {
        GetParam().connect(in);
        frame(false);
    }
    // A frame as the app runs it: begin, the input, then the claim for the frame.
    void frame(bool claimed, std::function<void()> input = {}) {
        in.beginFrame(kDt);
        if (input) input();
        in.setClaimed(claimed);
    }
    void press() { GetParam().press(in, true); }
    void release() { GetParam().press(in, false); }
    bool held() const { return GetParam().held(in); }
    bool wentDown() const { return GetParam().wentDown(in); }
    bool wentUp() const { return GetParam().wentUp(in); }
    // Nothing of the press is seen this frame.
    void expectUnseen(const char* when) {
        EXPECT_FALSE(held()) << when;
        EXPECT_FALSE(wentDown()) << when;
        EXPECT_FALSE(wentUp()) << when;
    }

    ControlInput in;
};

TEST_P(ControlInputClaim, APressMadeWhileClaimedIsNeverSeenEvenAfterTheClaim) {
    frame(true, [&] { press(); });
    expectUnseen("pressed while claimed");
    frame(true);
    expectUnseen("held while claimed");
    frame(false);
    expectUnseen("still held after the claim");
    frame(false, [&] { release(); });
    expectUnseen("let go after the claim");
    frame(false, [&] { press(); });
    EXPECT_TRUE(held()) << "a new press after the claim is the game's";
    EXPECT_TRUE(wentDown());
}

TEST_P(ControlInputClaim, APressHeldWhenAClaimBeginsIsTakenUntilLetGo) {
    frame(false, [&] { press(); });
    EXPECT_TRUE(held());
    frame(true);
    expectUnseen("claimed while held");
    frame(true, [&] { release(); });
    expectUnseen("let go while claimed");
    frame(false);
    expectUnseen("after the claim");

    // Held across a short claim: still unseen once the claim is over, and so is its release.
    frame(false, [&] { press(); });
    frame(true);
    frame(false);
    expectUnseen("held across the claim");
    frame(false, [&] { release(); });
    expectUnseen("let go after the claim");
}

INSTANTIATE_TEST_SUITE_P(Devices, ControlInputClaim, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<Device>& info) {
                             return info.param.label;
                         });

// The claiming screen reads what the game may not: the presses of the frame as they came.
TEST(ControlInputClaimant, ReadsThePressesTheGameDoesNot) {
    ControlInput in;
    in.scriptGamepadConnect(true);
    in.beginFrame(kDt);
    in.scriptKey(Key::Return, true);
    in.scriptGamepadButton(kPadSouth, true);
    in.scriptPointer(10, 10, true);
    in.setClaimed(true);
    EXPECT_TRUE(in.claimed());
    EXPECT_TRUE(in.unclaimed().keyDown(Key::Return));
    EXPECT_TRUE(in.unclaimed().gamepadButtonDown(kPadSouth));
    EXPECT_TRUE(in.unclaimed().pointerDown(0));
    EXPECT_FALSE(in.keyDown(Key::Return));
    EXPECT_FALSE(in.gamepadButtonDown(kPadSouth));
    EXPECT_FALSE(in.pointerDown(0));

    in.beginFrame(kDt);
    in.scriptPointer(10, 10, false);
    in.setClaimed(true);
    EXPECT_TRUE(in.unclaimed().pointerUp(0));
    EXPECT_FALSE(in.pointerUp(0));
    // Where the pointer is stays readable: the game may draw it, and the ad hit-tests with it.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 10));
}

// Only what was held through the claim is kept from the game: another finger that goes down
// after the claim is seen while the first is not, and key-driven axes do not steer on a key
// the claim took.
TEST(ControlInputClaimant, KeepsOnlyWhatWasHeldThroughTheClaim) {
    ControlInput in;
    in.setWindowSize(800, 600);
    in.beginFrame(kDt);
    in.scriptFinger(0, TouchPhase::Began, 100, 100);
    in.scriptKey(Key::Right, true);
    in.setClaimed(true);
    in.beginFrame(kDt);
    in.scriptFinger(1, TouchPhase::Began, 400, 300);
    in.setClaimed(false);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(400, 300));
    for (int i = 0; i < 30; ++i) {
        in.beginFrame(kDt);
        in.setClaimed(false);
    }
    EXPECT_EQ(in.axis("Horizontal"), 0.0f) << "the held Right of the claim does not steer";
    EXPECT_NEAR(in.acceleration().x, 0.0f, 1e-6f) << "nor tilt";
}

}  // namespace
}  // namespace eng
