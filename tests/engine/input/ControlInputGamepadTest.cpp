// Gamepads: a virtual pad attached inside this process goes through SDL's real game controller
// path (device events, button and axis events) into ControlInput; the scripted pad shares the
// rest of the logic.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/input/ControlInput.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / 60.0;

// SDL with only the game controller subsystem (no video), one virtual pad attached.
class ControlInputVirtualPad : public testing::Test {
  protected:
    void SetUp() override {
        // Only the virtual pad: no real devices of the machine running the tests.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        frame();  // the start-up events of devices the machine may have
        realPads = static_cast<int>(in.joystickNames().size());
        attach();
    }

    void TearDown() override {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        in.closeDevices();
        SDL_Quit();
    }

    void attach() {
        deviceIndex =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        const char* name = SDL_GameControllerNameForIndex(deviceIndex);
        expectedName = name != nullptr ? name : "";
        frame();
    }

    void detach() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex), 0) << SDL_GetError();
        deviceIndex = -1;
        frame();
    }

    // One frame of the main loop: begin, then every pending SDL event.
    void frame() {
        in.beginFrame(kDt);
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
            in.handleSdlEvent(e);
    }

    void setButton(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0), 0) << SDL_GetError();
    }

    ControlInput in;
    int realPads = 0;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
    std::string expectedName;
};

TEST_F(ControlInputVirtualPad, AttachedPadIsConnectedUnderItsName) {
    ASSERT_TRUE(in.gamepadConnected());
    const auto names = in.joystickNames();
    ASSERT_EQ(static_cast<int>(names.size()), realPads + 1);
    EXPECT_FALSE(expectedName.empty());
    EXPECT_EQ(names.back(), expectedName);
    for (const auto& n : names)
        EXPECT_FALSE(n.empty());
    const auto devices = in.devices();
    EXPECT_TRUE(std::any_of(devices.begin(), devices.end(), [&](const InputDevice& d) {
        return d.kind == DeviceKind::Gamepad && d.name == expectedName;
    }));
}

TEST_F(ControlInputVirtualPad, ButtonsArriveUnderTheirClassicNumbers) {
    struct Case {
        SDL_GameControllerButton sdl;
        int n;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, kPadSouth},
        {SDL_CONTROLLER_BUTTON_B, kPadEast},
        {SDL_CONTROLLER_BUTTON_X, kPadWest},
        {SDL_CONTROLLER_BUTTON_Y, kPadNorth},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_GUIDE, kPadGuide},  // last: its release comes late (below)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.sdl));
        setButton(c.sdl, true);
        frame();
        EXPECT_TRUE(in.gamepadButton(c.n));
        EXPECT_TRUE(in.gamepadButtonDown(c.n));
        for (int other = 0; other < kPadButtonCount; ++other) {
            if (other != c.n) {
                EXPECT_FALSE(in.gamepadButton(other)) << "button " << other;
            }
        }
        frame();
        EXPECT_TRUE(in.gamepadButton(c.n));
        EXPECT_FALSE(in.gamepadButtonDown(c.n));
        setButton(c.sdl, false);
        frame();
        // SDL keeps a short guide press down for a quarter of a second so that it is seen;
        // its release comes later in real time.
        if (c.sdl == SDL_CONTROLLER_BUTTON_GUIDE) continue;
        EXPECT_FALSE(in.gamepadButton(c.n));
        EXPECT_TRUE(in.gamepadButtonUp(c.n));
        frame();
        EXPECT_FALSE(in.gamepadButtonUp(c.n));
    }
}

TEST_F(ControlInputVirtualPad, PressAndReleaseBetweenTwoFramesShowsBothEdges) {
    setButton(SDL_CONTROLLER_BUTTON_A, true);
    SDL_GameControllerUpdate();  // the press is seen and queued before the release
    setButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(in.gamepadButtonDown(kPadSouth));
    EXPECT_TRUE(in.gamepadButtonUp(kPadSouth));
    EXPECT_FALSE(in.gamepadButton(kPadSouth));
}

TEST_F(ControlInputVirtualPad, LeftStickReachesItsAxisAndTheNamedAxes) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
    frame();
    EXPECT_NEAR(in.gamepadAxis("LeftX"), 1.0f, 1e-4f);
    EXPECT_NEAR(in.gamepadAxis("LeftY"), -1.0f, 1e-4f);
    EXPECT_NEAR(in.gamepadAxis("TriggerRight"), 1.0f, 1e-4f);
    EXPECT_EQ(in.gamepadAxis("RightX"), 0.0f);
    EXPECT_NEAR(in.axis("Horizontal"), 1.0f, 1e-4f);
    EXPECT_NEAR(in.axis("Vertical"), 1.0f, 1e-4f);

    // Half way left: rescaled past the dead zone.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -16384), 0);
    frame();
    const float half = 16384.0f / 32767.0f;
    const float dz = ControlInput::kStickDeadZone;
    EXPECT_NEAR(in.gamepadAxis("LeftX"), -half, 1e-4f);
    EXPECT_NEAR(in.axis("Horizontal"), -(half - dz) / (1.0f - dz), 1e-4f);
}

TEST_F(ControlInputVirtualPad, DetachIsSeenAndReleasesHeldButtons) {
    setButton(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    frame();
    ASSERT_TRUE(in.gamepadButton(kPadEast));
    detach();
    EXPECT_EQ(static_cast<int>(in.joystickNames().size()), realPads);
    if (realPads == 0) {
        EXPECT_FALSE(in.gamepadConnected());
    }
    EXPECT_FALSE(in.gamepadButton(kPadEast));
    EXPECT_TRUE(in.gamepadButtonUp(kPadEast));
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);

    // Plugged in again, it is a new pad with nothing held.
    attach();
    EXPECT_EQ(static_cast<int>(in.joystickNames().size()), realPads + 1);
    EXPECT_FALSE(in.gamepadButton(kPadEast));
}

TEST_F(ControlInputVirtualPad, ButtonsOfTwoPadsCombine) {
    in.scriptGamepadConnect(true);
    setButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    frame();
    in.scriptGamepadButton(kPadSouth, true);  // held already by the other pad: no new press
    EXPECT_FALSE(in.gamepadButtonDown(kPadSouth));
    setButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(in.gamepadButton(kPadSouth));  // the scripted pad still holds it
    EXPECT_FALSE(in.gamepadButtonUp(kPadSouth));
    EXPECT_EQ(in.joystickNames().back(), "Scripted Gamepad");
}

// The app may shut SDL down before the input object dies; SDL has then freed the pad already.
TEST(ControlInputShutdown, SdlQuitBeforeDestructionIsSafe) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR), 0) << SDL_GetError();
    auto in = std::make_unique<ControlInput>();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    in->beginFrame(kDt);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        in->handleSdlEvent(e);
    ASSERT_TRUE(in->gamepadConnected());
    // With the sensor subsystem up but no sensor (a desktop), tilt stays simulated.
    in->scriptKey(eng::Key::Right, true);
    in->beginFrame(kDt);
    EXPECT_GT(in->acceleration().x, 0.0f);
    SDL_Quit();
    in.reset();  // must not close the pad a second time
}

// The scripted pad needs no SDL at all.
TEST(ControlInputScriptedPad, ConnectsPressesAndDisconnects) {
    ControlInput in;
    EXPECT_FALSE(in.gamepadConnected());
    EXPECT_TRUE(in.joystickNames().empty());
    in.scriptGamepadButton(kPadSouth, true);  // no pad yet: ignored
    EXPECT_FALSE(in.gamepadButton(kPadSouth));

    in.beginFrame(kDt);
    in.scriptGamepadConnect(true);
    in.scriptGamepadConnect(true);  // twice is still one pad
    ASSERT_EQ(in.joystickNames(), std::vector<std::string>{"Scripted Gamepad"});
    in.scriptGamepadButton(kPadRightShoulder, true);
    in.scriptGamepadButton(99, true);  // no such button: ignored
    EXPECT_TRUE(in.gamepadButtonDown(kPadRightShoulder));
    in.scriptGamepadAxis("TriggerLeft", -0.5f);  // triggers do not go below 0
    EXPECT_EQ(in.gamepadAxis("TriggerLeft"), 0.0f);
    in.scriptGamepadAxis("RightY", 2.0f);
    EXPECT_EQ(in.gamepadAxis("RightY"), 1.0f);
    EXPECT_EQ(in.gamepadAxis("Wheel"), 0.0f);

    in.beginFrame(kDt);
    in.scriptGamepadConnect(false);
    EXPECT_FALSE(in.gamepadConnected());
    EXPECT_TRUE(in.gamepadButtonUp(kPadRightShoulder));
    EXPECT_EQ(in.gamepadAxis("RightY"), 0.0f);
}

}  // namespace
}  // namespace eng
