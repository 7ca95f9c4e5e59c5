/*
 * Drives the race HUD's brake, nitrous, throttle and pause controls with scripted pointer, finger,
 * key and gamepad input and checks what they leave behind. Pointer and finger events go through
 * the scene helper, and the tests read the resulting button state straight after the call. Keys,
 * pad buttons and the steering axis are scripted first and need a frame to run before their effect
 * is checked. Much of the state is class-wide (the brake flag, the held flags, the nitrous
 * reserve), so a value set there is not tied to one scene.
 */
#include "HudScene.h"

#include "engine/input/GamepadSet.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class DriveButtons : public ::testing::Test {
  protected:
    void SetUp() override {
        s.build();
        s.frames(1);
        // Set after the first frame and well above the level that counts as empty, so a press on
        // the nitrous button engages it. The empty-reserve test overrides it.
        NitrousIndicator::NitrousCount = 50.0f;
    }
    // A point of the screen where no button is.
    static glm::vec2 nowhere() { return {640.0f, 700.0f}; }
    // Cues started on the three one-shot sources.
    bool anyCuePlaying() const {
        // One playing source is enough, so a test learns that some cue sounded but not which one.
        for (auto& src : s.sound->audioSources)
            if (src->isPlaying()) return true;
        return false;
    }
    HudScene s;
};

TEST_F(DriveButtons, BrakeButtonHoldsTheBrakeUntilThePointerIsReleasedAnywhere) {
    s.pointer(s.screenOf(*s.brakeButton), true);
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_TRUE(btnRace::brakeHeld) << "the on-screen brake also holds the brake factor";
    EXPECT_EQ(HudScene::look(*s.brakeButton), s.pressed);
    // An assertion rather than an expectation, because the next line dereferences the hit.
    ASSERT_TRUE(s.hud->hit);
    EXPECT_EQ(s.hud->hit->gameObject, s.brakeButton);
    EXPECT_TRUE(anyCuePlaying()) << "a hit plays the click";

    s.pointer(nowhere(), false);
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FALSE(btnRace::brakeHeld);
    EXPECT_EQ(HudScene::look(*s.brakeButton), s.released);
}

// Unlike brake and throttle, nitrous ends only if the pointer comes up over its button. Sliding
// off restores the released look but leaves the burn on, so look and state can differ.
TEST_F(DriveButtons, NitrousKeepsBurningWhenReleasedElsewhereAndStopsWhenReleasedOverIt) {
    s.pointer(s.screenOf(*s.nitrousButton), true);
    EXPECT_TRUE(s.nitrous->isNitrousOn);
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.pressed);
    s.pointer(nowhere(), false);
    EXPECT_TRUE(s.nitrous->isNitrousOn) << "released off the button: still burning";
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.released);

    // The burn from the first press is still on here. Pressing again and releasing over the button
    // is what ends it.
    s.pointer(s.screenOf(*s.nitrousButton), true);
    s.pointer(s.screenOf(*s.nitrousButton), false);
    EXPECT_FALSE(s.nitrous->isNitrousOn);
    // The speed factor is class-wide, so it must be back at 1 once the burn ends.
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST_F(DriveButtons, ThrottleButtonHoldsTheThrottleUntilReleased) {
    s.pointer(s.screenOf(*s.raceButton), true);
    EXPECT_TRUE(btnRace::throttleHeld);
    EXPECT_FALSE(UIControl::isBrakesOn);
    s.pointer(nowhere(), false);
    EXPECT_FALSE(btnRace::throttleHeld);
}

TEST_F(DriveButtons, EachFingerHoldsItsOwnButtonAndLetsGoOnlyOfIt) {
    // GAS held by one finger while others burn nitrous and brake, as a phone reports them (SDL
    // also sends the first finger as the mouse).
    s.fingerFrame(SDL_FINGERDOWN, 1, s.screenOf(*s.raceButton));
    EXPECT_TRUE(btnRace::throttleHeld);
    // Finger 1 stays down from here until the end of the test, so each later throttle check shows
    // that another finger's press or release did not disturb it.
    s.fingerFrame(SDL_FINGERDOWN, 2, s.screenOf(*s.nitrousButton));
    EXPECT_TRUE(s.nitrous->isNitrousOn) << "a second finger presses NOS";
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.pressed);
    EXPECT_TRUE(btnRace::throttleHeld);
    s.fingerFrame(SDL_FINGERUP, 2, s.screenOf(*s.nitrousButton));
    EXPECT_FALSE(s.nitrous->isNitrousOn);
    EXPECT_TRUE(btnRace::throttleHeld) << "lifting the NOS finger keeps GAS held";

    s.fingerFrame(SDL_FINGERDOWN, 3, s.screenOf(*s.brakeButton));
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_TRUE(btnRace::brakeHeld);
    s.fingerFrame(SDL_FINGERDOWN, 4, s.screenOf(*s.brakeButton));
    // Finger 3 comes up away from the brake but still gives up its own hold: a release is matched
    // by finger id, not by position. The brake stays on because finger 4 still holds it.
    s.fingerFrame(SDL_FINGERUP, 3, nowhere());
    EXPECT_TRUE(UIControl::isBrakesOn) << "another finger still holds the brake";
    EXPECT_EQ(HudScene::look(*s.brakeButton), s.pressed);
    s.fingerFrame(SDL_FINGERUP, 4, nowhere());
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_EQ(HudScene::look(*s.brakeButton), s.released);
    EXPECT_TRUE(btnRace::throttleHeld);

    s.fingerFrame(SDL_FINGERUP, 1, s.screenOf(*s.raceButton));
    EXPECT_FALSE(btnRace::throttleHeld);
}

TEST_F(DriveButtons, AFingerOnTheRoadSteersWhileAnotherHoldsGas) {
    // Steering by finger depends on this object being active, as the last part of the test shows
    // by switching it off.
    auto& buttons = s.host.createObject("controlButtons");
    s.hud->controlButtons = &buttons;
    s.fingerFrame(SDL_FINGERDOWN, 1, s.screenOf(*s.raceButton));
    // The axis is read after a frame, so that the finger's position has been taken into account.
    s.frames(1);
    EXPECT_FLOAT_EQ(s.input.axis("Horizontal"), 0.0f) << "the GAS finger does not steer";
    // Left or right of the middle, full lock a quarter of the width out.
    struct Case {
        float across;  // share of the screen's width
        float steer;
    };
    // Steer is the distance from the middle divided by a quarter of the width, limited to one
    // either way. At 0.625 that is 0.125 / 0.25 = 0.5; at 0.95 it is 1.8, cut to 1; at 0.1 it is
    // -1.6, cut to -1.
    const Case cases[] = {{0.5f, 0.0f},  {0.625f, 0.5f},  {0.75f, 1.0f},
                          {0.95f, 1.0f}, {0.375f, -0.5f}, {0.1f, -1.0f}};
    for (const Case& c : cases) {
        const glm::vec2 at{c.across * 1280.0f, 400.0f};
        s.fingerFrame(SDL_FINGERDOWN, 2, at);
        s.frames(1);
        EXPECT_NEAR(s.input.axis("Horizontal"), c.steer, 1e-3f) << c.across;
        EXPECT_TRUE(btnRace::throttleHeld) << c.across;
        // Lifting the finger must bring the axis back to zero, which also gives the next case a
        // neutral start.
        s.fingerFrame(SDL_FINGERUP, 2, at);
        s.frames(1);
        EXPECT_FLOAT_EQ(s.input.axis("Horizontal"), 0.0f) << c.across;
    }
    // Without the on-screen buttons (tilt steering) a finger does not steer.
    buttons.setActive(false);
    // At 1200 of 1280 the finger is far enough right for full lock if steering by finger were on,
    // so a zero axis can only mean that it is off.
    s.fingerFrame(SDL_FINGERDOWN, 2, {1200.0f, 400.0f});
    s.frames(1);
    EXPECT_FLOAT_EQ(s.input.axis("Horizontal"), 0.0f);
}

TEST_F(DriveButtons, NitrousButtonDoesNothingWithAnEmptyReserve) {
    // The reserve is 1 rather than 0: so small a remainder already counts as empty, and the button
    // does not even take its pressed look.
    NitrousIndicator::NitrousCount = 1.0f;
    s.pointer(s.screenOf(*s.nitrousButton), true);
    EXPECT_FALSE(s.nitrous->isNitrousOn);
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.released);
}

TEST_F(DriveButtons, APressOnNothingChangesNothingAndPlaysNoClick) {
    s.pointer(nowhere(), true);
    EXPECT_FALSE(s.hud->hit);
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FALSE(s.nitrous->isNitrousOn);
    EXPECT_FALSE(anyCuePlaying());
}

TEST_F(DriveButtons, BrakeKeysAndThePadBrakeLightTheBrake) {
    // Each key is let go and checked before the next one goes down, so no key can pass on the
    // strength of the one before.
    for (eng::Key k : {eng::Key::Down, eng::Key::S, eng::Key::Space}) {
        s.input.scriptKey(k, true);
        s.frames(1);
        EXPECT_TRUE(UIControl::isBrakesOn) << eng::keyName(k);
        EXPECT_EQ(HudScene::look(*s.brakeButton), s.pressed);
        s.input.scriptKey(k, false);
        s.frames(1);
        EXPECT_FALSE(UIControl::isBrakesOn) << eng::keyName(k);
        EXPECT_EQ(HudScene::look(*s.brakeButton), s.released);
    }
    // The pad is connected before its button is scripted, so the press comes from a pad that is
    // present.
    s.input.scriptGamepadConnect(true);
    s.input.scriptGamepadButton(btnRace::kPadBrake, true);
    s.frames(1);
    EXPECT_TRUE(UIControl::isBrakesOn);
    s.input.scriptGamepadButton(btnRace::kPadBrake, false);
    s.frames(1);
    EXPECT_FALSE(UIControl::isBrakesOn);
}

TEST_F(DriveButtons, OnlySpaceHoldsTheBrakeFactorTheOtherKeysUseTheAxis) {
    s.input.scriptKey(eng::Key::Space, true);
    s.frames(1);
    EXPECT_TRUE(btnRace::brakeHeld);
    // Both changes fall before the same frame. The held flag was true a moment ago, so finding it
    // false shows that Space let go and that Down did not take over the hold.
    s.input.scriptKey(eng::Key::Space, false);
    s.input.scriptKey(eng::Key::Down, true);
    s.frames(1);
    EXPECT_FALSE(btnRace::brakeHeld) << "Down reaches the factor through the Vertical axis";
}

TEST_F(DriveButtons, PadNitrousButtonEngagesAndReleases) {
    s.input.scriptGamepadConnect(true);
    s.input.scriptGamepadButton(UIControl::kPadNitrous, true);
    s.frames(1);
    EXPECT_TRUE(s.nitrous->isNitrousOn);
    s.input.scriptGamepadButton(UIControl::kPadNitrous, false);
    s.frames(1);
    EXPECT_FALSE(s.nitrous->isNitrousOn);
}

TEST_F(DriveButtons, APauseWithoutABannerStopsTheRideAndShowsItsMenuAtOnce) {
    auto& menu = s.host.createObject("pauseMenu");
    // Hidden first, so finding it active afterwards proves that the pause showed it.
    menu.setActive(false);
    s.hud->pauseMenu = &menu;
    s.input.scriptKey(eng::Key::Escape, true);
    s.frames(1);
    EXPECT_DOUBLE_EQ(s.host.timeScale(), 0.0);
    EXPECT_TRUE(menu.activeSelf());
}

TEST_F(DriveButtons, HoldingEscapeStartsOnePauseThatOnlyResumeEnds) {
    s.input.scriptKey(eng::Key::Escape, true);
    // Escape stays down through all five frames, and the pause must still be in force at the end.
    s.frames(5);
    EXPECT_TRUE(s.hud->pauseflag);
    auto& resume = s.host.createObject("Resume");
    // No frame runs after this call, so the cleared flag and the time scale of 1 are the direct
    // work of the handler, even with Escape still down.
    s.hud->OnClickGG(resume);
    EXPECT_FALSE(s.hud->pauseflag);
    EXPECT_DOUBLE_EQ(s.host.timeScale(), 1.0);
}

}  // namespace
}  // namespace game::test
