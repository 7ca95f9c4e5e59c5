// The gamepad label: checked once a second of game time, not while time is stopped; a pad
// plugged in or out shows at the next check.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/ui/Label.h"
#include "game/vr/GamepadConnectivity.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// A power of two is exact in binary, so 64 frames add up to precisely one second and the frame
// counts below can be reckoned without rounding.
constexpr double kFrame = 1.0 / 64.0;
constexpr const char* kSceneText = "Looking for a gamepad...";

class PadLabel {
  public:
    eng::FrameHost host;
    eng::ControlInput input;
    eng::Label* label = nullptr;
    GamepadConnectivity* status = nullptr;
    bool pumpSdl = false;  // hand SDL's events to the input each frame, as the window does

    PadLabel() { eng::setCurrent(&input); }
    ~PadLabel() {
        // The scene goes first, while the input is still the current one, so components are not
        // torn down after it has been withdrawn.
        host.unloadScene();
        eng::setCurrent<eng::ControlInput>(nullptr);
    }
    void build() {
        host.beginBuild();
        auto& o = host.createObject("gamepadStatusText");
        label = &o.addComponent<eng::Label>(kSceneText);
        status = &o.addComponent<GamepadConnectivity>();
        status->gamepadStatusText = label;
        host.endBuild();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.beginFrame(kFrame);
            if (pumpSdl) {
                SDL_Event e;
                // Empties SDL's queue between `beginFrame` and `runFrame`, so a device event that
                // has arrived takes effect in this very frame.
                while (SDL_PollEvent(&e) != 0)
                    input.handleSdlEvent(e);
            }
            host.runFrame(kFrame);
        }
    }
    // Runs one frame itself, which counts towards the second in the tests below.
    void plug(bool in) {
        input.beginFrame(kFrame);
        input.scriptGamepadConnect(in);
        host.runFrame(kFrame);
    }
    const std::string& text() const { return label->text; }
};

TEST(GamepadLabel, FollowsThePadOnceASecond) {
    PadLabel p;
    p.build();
    // Checks fall on frames 64, 128 and 192. Here 60 frames are short of the first and 65 are past
    // it. Plugging in is frame 66; 55 more make 121, and 10 more make 131, past the second.
    // Unplugging is frame 132, then 182 is still short of the third and 197 is past it.
    p.frames(60);
    EXPECT_EQ(p.text(), kSceneText) << "the scene's text until the first check";
    p.frames(5);
    EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText) << "keyboard and mouse only";

    p.plug(true);  // one frame into the next second
    p.frames(55);
    EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText) << "noticed only by the check";
    p.frames(10);
    EXPECT_EQ(p.text(), GamepadConnectivity::kConnectedText);

    p.plug(false);
    p.frames(50);
    EXPECT_EQ(p.text(), GamepadConnectivity::kConnectedText);
    p.frames(15);
    EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText) << "unplugged at the next check";
}

TEST(GamepadLabel, NoChecksWhileTimeIsStopped) {
    PadLabel p;
    p.build();
    p.frames(70);
    ASSERT_EQ(p.text(), GamepadConnectivity::kDisconnectedText);
    // At this point 6 frames of the next second have gone by. The 321 stopped frames add nothing
    // to them, so 40 more make 46 of 64, and a further 30 reach the check.
    p.host.setTimeScale(0.0f);
    p.plug(true);
    p.frames(64 * 5);
    EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText) << "paused: five real seconds";
    p.host.setTimeScale(1.0f);
    p.frames(40);
    EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText)
        << "the second of game time is not over yet";
    p.frames(30);
    EXPECT_EQ(p.text(), GamepadConnectivity::kConnectedText);
}

// A virtual pad attached in SDL reaches the label through SDL's own device events.
TEST(GamepadLabel, FollowsAnSdlVirtualPad) {
    // Both hints are set before SDL starts, so its joystick code sees them from the outset.
    // Background events matter because this test has no window to hold the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        // The inner block ends the label and its input before SDL itself is shut down.
        PadLabel p;
        p.pumpSdl = true;
        p.build();
        p.frames(70);
        if (p.input.gamepadConnected()) {
            // The skip below returns from the test at once, so the clean-up from the end has to be
            // done here first.
            p.input.closeDevices();
            SDL_Quit();
            GTEST_SKIP() << "this machine has a gamepad of its own";
        }
        ASSERT_EQ(p.text(), GamepadConnectivity::kDisconnectedText);
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // More than 64 frames, so at least one check falls after the pad was attached, wherever in
        // the second that happened.
        p.frames(70);
        EXPECT_EQ(p.text(), GamepadConnectivity::kConnectedText);
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        p.frames(70);
        EXPECT_EQ(p.text(), GamepadConnectivity::kDisconnectedText);
        // Devices are closed while SDL is still running, as their handles do not outlive
        // `SDL_Quit`.
        p.input.closeDevices();
    }
    SDL_Quit();
}

}  // namespace
}  // namespace game
