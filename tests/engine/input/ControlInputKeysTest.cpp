// Keys: names, held state and the edges of one frame, fed by the script and by live SDL events.
// None of these tests initialises SDL: the headless path must not need it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/ControlInput.h"
#include "engine/input/InputTestSupport.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(ControlInputKeyNames, NamesResolveWithoutSdlInitAndIgnoreCase) {
    struct Case {
        const char* name;
        eng::Key key;
    };
    const Case cases[] = {
        {"Up", eng::Key::Up},         {"up", eng::Key::Up},
        {"UP", eng::Key::Up},         {"Left", eng::Key::Left},
        {"w", eng::Key::W},           {"W", eng::Key::W},
        {"Space", eng::Key::Space},   {"space", eng::Key::Space},
        {"Escape", eng::Key::Escape}, {"F12", eng::Key::F12},
        {"f12", eng::Key::F12},       {"Return", eng::Key::Return},
        {"n", eng::Key::N},           {"nonsense", eng::Key::Unknown},
        {"", eng::Key::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlInput::keyFromName(c.name), c.key) << "name '" << c.name << "'";
    }
}

// Replays store each key as a number: the numbers written before must keep meaning the same
// keys, and a key the engine has no name for still travels whole, by its number and its name.
TEST(ControlInputKeyNames, KeepTheNumbersReplaysStore) {
    struct Case {
        const char* name;
        std::int64_t stored;
    };
    const Case cases[] = {
        {"Up", 1073741906}, {"Down", 1073741905}, {"Left", 1073741904},     {"Right", 1073741903},
        {"W", 119},         {"Space", 32},        {"Escape", 27},           {"Return", 13},
        {"N", 110},         {"F12", 1073741893},  {"Keypad 5", 1073741917},
    };
    for (const auto& c : cases) {
        ControlInput in;
        std::vector<InputOp> ops;
        in.setRecorder([&ops](const InputOp& op) { ops.push_back(op); });
        in.scriptKey(ControlInput::keyFromName(c.name), true);
        ASSERT_EQ(ops.size(), 1u) << c.name;
        EXPECT_EQ(ops[0].code, c.stored) << c.name;

        ControlInput replayed;
        replayed.beginFrame(kDt);
        replayed.apply(ops[0]);
        EXPECT_TRUE(replayed.keyDown(ControlInput::keyFromName(c.name))) << c.name;
        EXPECT_EQ(eng::keyName(static_cast<eng::Key>(c.stored)), c.name);
    }
}

// The same key behaviour must hold whether the script or a live SDL event presses the key.
struct KeySource {
    std::string label;
    std::function<void(ControlInput&, eng::Key, bool)> press;
};

// Names the source in test listings instead of dumping its bytes.
void PrintTo(const KeySource& source, std::ostream* os) {
    *os << source.label;
}

class ControlInputKeys : public testing::TestWithParam<KeySource> {
  protected:
    void press(eng::Key k) { GetParam().press(in, k, true); }
    void release(eng::Key k) { GetParam().press(in, k, false); }
    void frame() { in.beginFrame(kDt); }

    ControlInput in;
};

TEST_P(ControlInputKeys, EdgesLastOneFrameAndHeldLastsUntilRelease) {
    frame();
    press(eng::Key::Space);
    EXPECT_TRUE(in.key(eng::Key::Space));
    EXPECT_TRUE(in.keyDown(eng::Key::Space));
    EXPECT_FALSE(in.keyUp(eng::Key::Space));
    EXPECT_TRUE(in.anyKeyDown());

    frame();
    EXPECT_TRUE(in.key(eng::Key::Space));
    EXPECT_FALSE(in.keyDown(eng::Key::Space));
    EXPECT_FALSE(in.anyKeyDown());

    frame();
    release(eng::Key::Space);
    EXPECT_FALSE(in.key(eng::Key::Space));
    EXPECT_TRUE(in.keyUp(eng::Key::Space));
    EXPECT_FALSE(in.keyDown(eng::Key::Space));

    frame();
    EXPECT_FALSE(in.keyUp(eng::Key::Space));
    EXPECT_FALSE(in.key(eng::Key::Space));
}

TEST_P(ControlInputKeys, ASecondDownWhileHeldIsNotANewPress) {
    frame();
    press(eng::Key::N);
    frame();
    press(eng::Key::N);  // a repeat that lost its flag, or a stuck source
    EXPECT_FALSE(in.keyDown(eng::Key::N));
    EXPECT_TRUE(in.key(eng::Key::N));
    release(eng::Key::N);
    EXPECT_TRUE(in.keyUp(eng::Key::N));
}

TEST_P(ControlInputKeys, PressAndReleaseInOneFrameShowBothEdges) {
    frame();
    press(eng::Key::N);
    release(eng::Key::N);
    EXPECT_TRUE(in.keyDown(eng::Key::N));
    EXPECT_TRUE(in.keyUp(eng::Key::N));
    EXPECT_FALSE(in.key(eng::Key::N));
    frame();
    EXPECT_FALSE(in.keyDown(eng::Key::N));
    EXPECT_FALSE(in.keyUp(eng::Key::N));
}

TEST_P(ControlInputKeys, ReleaseAndPressAgainInOneFrameStaysHeld) {
    frame();
    press(eng::Key::Up);
    frame();
    release(eng::Key::Up);
    press(eng::Key::Up);
    EXPECT_TRUE(in.keyUp(eng::Key::Up));
    EXPECT_TRUE(in.keyDown(eng::Key::Up));
    EXPECT_TRUE(in.key(eng::Key::Up));
}

TEST_P(ControlInputKeys, KeysAreIndependent) {
    frame();
    press(eng::Key::A);
    press(eng::Key::D);
    release(eng::Key::A);
    EXPECT_FALSE(in.key(eng::Key::A));
    EXPECT_TRUE(in.key(eng::Key::D));
    EXPECT_FALSE(in.keyUp(eng::Key::D));
    EXPECT_FALSE(in.key(eng::Key::W));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ControlInputKeys,
    testing::Values(
        KeySource{"Script", [](ControlInput& in, eng::Key k, bool down) { in.scriptKey(k, down); }},
        KeySource{"SdlEvent", [](ControlInput& in, eng::Key k,
                                 bool down) { in.handleSdlEvent(test::keyEvent(k, down)); }}),
    [](const testing::TestParamInfo<KeySource>& info) { return info.param.label; });

TEST(ControlInputLiveKeys, RepeatFlaggedEventsAreIgnored) {
    ControlInput in;
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(eng::Key::Up, true));
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(eng::Key::Up, true, /*repeat=*/true));
    in.handleSdlEvent(test::keyEvent(eng::Key::Up, true, /*repeat=*/true));
    EXPECT_FALSE(in.keyDown(eng::Key::Up));
    EXPECT_TRUE(in.key(eng::Key::Up));

    // A repeat arriving for a key that is up (its down was lost) must not press it either.
    in.handleSdlEvent(test::keyEvent(eng::Key::Down, true, /*repeat=*/true));
    EXPECT_FALSE(in.key(eng::Key::Down));
    EXPECT_FALSE(in.keyDown(eng::Key::Down));
}

TEST(ControlInputLiveKeys, StrayReleaseGivesNoEdge) {
    ControlInput in;
    in.beginFrame(kDt);
    in.handleSdlEvent(test::keyEvent(eng::Key::Escape, false));
    EXPECT_FALSE(in.keyUp(eng::Key::Escape));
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
