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
        NitrousIndicator::NitrousCount = 50.0f;
    }
    // A point of the screen where no button is.
    static glm::vec2 nowhere() { return {640.0f, 700.0f}; }
    // Cues started on the three one-shot sources.
    bool anyCuePlaying() const {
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
    ASSERT_TRUE(s.hud->hit);
    EXPECT_EQ(s.hud->hit->gameObject, s.brakeButton);
    EXPECT_TRUE(anyCuePlaying()) << "a hit plays the click";

    s.pointer(nowhere(), false);
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FALSE(btnRace::brakeHeld);
    EXPECT_EQ(HudScene::look(*s.brakeButton), s.released);
}

TEST_F(DriveButtons, NitrousKeepsBurningWhenReleasedElsewhereAndStopsWhenReleasedOverIt) {
    s.pointer(s.screenOf(*s.nitrousButton), true);
    EXPECT_TRUE(s.nitrous->isNitrousOn);
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.pressed);
    s.pointer(nowhere(), false);
    EXPECT_TRUE(s.nitrous->isNitrousOn) << "released off the button: still burning";
    EXPECT_EQ(HudScene::look(*s.nitrousButton), s.released);

    s.pointer(s.screenOf(*s.nitrousButton), true);
    s.pointer(s.screenOf(*s.nitrousButton), false);
    EXPECT_FALSE(s.nitrous->isNitrousOn);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST_F(DriveButtons, ThrottleButtonHoldsTheThrottleUntilReleased) {
    s.pointer(s.screenOf(*s.raceButton), true);
    EXPECT_TRUE(btnRace::throttleHeld);
    EXPECT_FALSE(UIControl::isBrakesOn);
    s.pointer(nowhere(), false);
    EXPECT_FALSE(btnRace::throttleHeld);
}

TEST_F(DriveButtons, NitrousButtonDoesNothingWithAnEmptyReserve) {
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
    menu.setActive(false);
    s.hud->pauseMenu = &menu;
    s.input.scriptKey(eng::Key::Escape, true);
    s.frames(1);
    EXPECT_DOUBLE_EQ(s.host.timeScale(), 0.0);
    EXPECT_TRUE(menu.activeSelf());
}

TEST_F(DriveButtons, HoldingEscapeStartsOnePauseThatOnlyResumeEnds) {
    s.input.scriptKey(eng::Key::Escape, true);
    s.frames(5);
    EXPECT_TRUE(s.hud->pauseflag);
    auto& resume = s.host.createObject("Resume");
    s.hud->OnClickGG(resume);
    EXPECT_FALSE(s.hud->pauseflag);
    EXPECT_DOUBLE_EQ(s.host.timeScale(), 1.0);
}

}  // namespace
}  // namespace game::test
