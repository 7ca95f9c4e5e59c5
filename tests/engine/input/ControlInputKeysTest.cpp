// Keys: names, held state and the edges of one frame, fed by the script and by live SDL events.
// None of these tests initialises SDL: the headless path must not need it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/ControlInput.h"
#include "engine/input/InputTestSupport.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(ControlInputKeyNames, NamesResolveWithoutSdlInitAndIgnoreCase) {
    struct Case {
        const char* name;
        SDL_Keycode key;
    };
    const Case cases[] = {
        {"Up", SDLK_UP},         {"up", SDLK_UP},
        {"UP", SDLK_UP},         {"Left", SDLK_LEFT},
        {"w", SDLK_w},           {"W", SDLK_w},
        {"Space", SDLK_SPACE},   {"space", SDLK_SPACE},
        {"Escape", SDLK_ESCAPE}, {"F12", SDLK_F12},
        {"f12", SDLK_F12},       {"Return", SDLK_RETURN},
        {"n", SDLK_n},           {"nonsense", SDLK_UNKNOWN},
        {"", SDLK_UNKNOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlInput::keyFromName(c.name), c.key) << "name '" << c.name << "'";
    }
}

// The same key behaviour must hold whether the script or a live SDL event presses the key.
struct KeySource {
    std::string label;
    std::function<void(ControlInput&, SDL_Keycode, bool)> press;
};

// Names the source in test listings instead of dumping its bytes.
void PrintTo(const KeySource& source, std::ostream* os) {
    *os << source.label;
}

class ControlInputKeys : public testing::TestWithParam<KeySource> {
  protected:
    void press(SDL_Keycode k) { GetParam().press(in, k, true); }
    void release(SDL_Keycode k) { GetParam().press(in, k, false); }
    void frame() { in.beginFrame(kDt); }

    ControlInput in;
};

TEST_P(ControlInputKeys, EdgesLastOneFrameAndHeldLastsUntilRelease) {
    frame();
    press(SDLK_SPACE);
    EXPECT_TRUE(in.key(SDLK_SPACE));
    EXPECT_TRUE(in.keyDown(SDLK_SPACE));
    EXPECT_FALSE(in.keyUp(SDLK_SPACE));
    EXPECT_TRUE(in.anyKeyDown());

    frame();
    EXPECT_TRUE(in.key(SDLK_SPACE));
    EXPECT_FALSE(in.keyDown(SDLK_SPACE));
    EXPECT_FALSE(in.anyKeyDown());

    frame();
    release(SDLK_SPACE);
    EXPECT_FALSE(in.key(SDLK_SPACE));
    EXPECT_TRUE(in.keyUp(SDLK_SPACE));
    EXPECT_FALSE(in.keyDown(SDLK_SPACE));

    frame();
    EXPECT_FALSE(in.keyUp(SDLK_SPACE));
    EXPECT_FALSE(in.key(SDLK_SPACE));
}

TEST_P(ControlInputKeys, ASecondDownWhileHeldIsNotANewPress) {
    frame();
    press(SDLK_n);
    frame();
    press(SDLK_n);  // a repeat that lost its flag, or a stuck source
    EXPECT_FALSE(in.keyDown(SDLK_n));
    EXPECT_TRUE(in.key(SDLK_n));
    release(SDLK_n);
    EXPECT_TRUE(in.keyUp(SDLK_n));
}

TEST_P(ControlInputKeys, PressAndReleaseInOneFrameShowBothEdges) {
    frame();
    press(SDLK_n);
    release(SDLK_n);
    EXPECT_TRUE(in.keyDown(SDLK_n));
    EXPECT_TRUE(in.keyUp(SDLK_n));
    EXPECT_FALSE(in.key(SDLK_n));
    frame();
    EXPECT_FALSE(in.keyDown(SDLK_n));
    EXPECT_FALSE(in.keyUp(SDLK_n));
}

TEST_P(ControlInputKeys, ReleaseAndPressAgainInOneFrameStaysHeld) {
    frame();
    press(SDLK_UP);
    frame();
    release(SDLK_UP);
    press(SDLK_UP);
    EXPECT_TRUE(in.keyUp(SDLK_UP));
    EXPECT_TRUE(in.keyDown(SDLK_UP));
    EXPECT_TRUE(in.key(SDLK_UP));
}

TEST_P(ControlInputKeys, KeysAreIndependent) {
    frame();
    press(SDLK_a);
    press(SDLK_d);
    release(SDLK_a);
    EXPECT_FALSE(in.key(SDLK_a));
    EXPECT_TRUE(in.key(SDLK_d));
    EXPECT_FALSE(in.keyUp(SDLK_d));
    EXPECT_FALSE(in.key(SDLK_w));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ControlInputKeys,
    testing::Values(KeySource{"Script", [](ControlInput& in, SDL_Keycode k,
                                           bool down) { in.scriptKey(k, down); }},
                    KeySource{"SdlEvent",
                              [](ControlInput& in, SDL_Keycode k, bool down) {
                                  in.handleSdlEvent(test::keyEvent(k, down));
                              }}),
    [](const testing::TestParamInfo<KeySource>& info) { return info.param.label; });

TEST(ControlInputLiveKeys, RepeatFlaggedEventsAreIgnored) {
    ControlInput in;
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(SDLK_UP, true));
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(SDLK_UP, true, /*repeat=*/true));
    in.handleSdlEvent(test::keyEvent(SDLK_UP, true, /*repeat=*/true));
    EXPECT_FALSE(in.keyDown(SDLK_UP));
    EXPECT_TRUE(in.key(SDLK_UP));

    // A repeat arriving for a key that is up (its down was lost) must not press it either.
    in.handleSdlEvent(test::keyEvent(SDLK_DOWN, true, /*repeat=*/true));
    EXPECT_FALSE(in.key(SDLK_DOWN));
    EXPECT_FALSE(in.keyDown(SDLK_DOWN));
}

TEST(ControlInputLiveKeys, StrayReleaseGivesNoEdge) {
    ControlInput in;
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(SDLK_ESCAPE, false));
    EXPECT_FALSE(in.keyUp(SDLK_ESCAPE));
}

TEST(ControlInputAnyKey, CountsPointerAndGamepadPressesToo) {
    ControlInput in;
    in.scriptGamepadConnect(true);
    in.beginFrame(kDt);
    EXPECT_FALSE(in.anyKeyDown());
    in.scriptPointer(10, 10, true);
    EXPECT_TRUE(in.anyKeyDown());
    in.beginFrame(kDt);
    EXPECT_FALSE(in.anyKeyDown());
    in.scriptGamepadButton(kPadStart, true);
    EXPECT_TRUE(in.anyKeyDown());
    in.beginFrame(kDt);
    in.scriptPointer(10, 10, false);  // releases are not presses
    in.scriptGamepadButton(kPadStart, false);
    EXPECT_FALSE(in.anyKeyDown());
}

TEST(ControlInputQuit, SdlQuitEventIsLatched) {
    ControlInput in;
    EXPECT_FALSE(in.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    in.beginFrame(kDt);
    in.handleSdlEvent(e);
    in.beginFrame(kDt);
    EXPECT_TRUE(in.quitRequested());
}

}  // namespace
}  // namespace eng
