/*
 * Runs the HUD inside a HudScene and compares its labels and fuel slider with the class-wide
 * figures of playerBIKEControl and GamePlayController. A test writes those figures after creating
 * the scene, because the HudScene constructor resets them, and then steps a frame so that the HUD
 * picks them up. The number formatting is also tested directly through HudText, with no scene. The
 * overtake test depends on elapsed time and counts it in frames of 1/64 s.
 */
#include "HudScene.h"
#include "game/hud/HudText.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

struct FuelCase {
    float fuel;
    const char* shown;
};

class FuelReadout : public ::testing::TestWithParam<FuelCase> {};

TEST_P(FuelReadout, RoundsHalvesToEven) {
    HudScene s;
    s.build();
    playerBIKEControl::bikeFuel = GetParam().fuel;
    s.frames(1);
    EXPECT_EQ(s.text(s.hud->txtFuel.get()), GetParam().shown);
    // Only the slider is held to 0..100, while the label keeps the real figure: 130 reads "130"
    // with the slider at 100, and -2.5 reads "-2" with the slider at 0.
    EXPECT_FLOAT_EQ(s.hud->fuelSlider->value(), std::clamp(GetParam().fuel, 0.0f, 100.0f));
}

INSTANTIATE_TEST_SUITE_P(Hud, FuelReadout,
                         ::testing::Values(FuelCase{2.5f, "2"}, FuelCase{3.5f, "4"},
                                           FuelCase{99.4f, "99"}, FuelCase{-2.5f, "-2"},
                                           FuelCase{0.0f, "0"}, FuelCase{130.0f, "130"}));

TEST(HudText, KilometresHaveTwoDecimalsAtMostAndNoTrailingZeros) {
    // 5 m is 0.005 km in single precision, which lies just below the half.
    const std::pair<int, const char*> cases[] = {
        {1234, "1.23"},     {1200, "1.2"},   {3000, "3"},     {0, "0"},
        {1235, "1.24"},     {6, "0.01"},     {5, "0"},        {1005, "1"},
        {123456, "123.46"}, {-1500, "-1.5"}, {999999, "1000"}};
    for (auto [metres, shown] : cases)
        EXPECT_EQ(HudText::kilometres(metres), shown) << metres;
}

TEST(HudText, WholeNumbersRoundHalvesToEven) {
    // 2.4999 and 2.5001 sit on either side of a half and show that only an exact half goes to the
    // even neighbour.
    const std::pair<double, long> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},   {-0.5, 0},
                                             {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (auto [value, shown] : cases)
        EXPECT_EQ(HudText::roundEven(value), shown) << value;
}

TEST(HudReadouts, ShowTheRunFiguresUntilTheRunEndsThenOnlyTheFuel) {
    HudScene s;
    s.build();
    GamePlayController::score = 4321;
    GamePlayController::distanceTravelled = 1234;
    GamePlayController::speed = -7;
    playerBIKEControl::bikeFuel = 42.5f;
    s.frames(1);
    EXPECT_EQ(s.text(s.hud->txtScore.get()), "4321");
    EXPECT_EQ(s.text(s.hud->txtDistance.get()), "1.23");
    EXPECT_EQ(s.text(s.hud->txtSpeed.get()), "-7");
    EXPECT_EQ(s.text(s.hud->txtFuel.get()), "42");

    GamePlayController::isGameEnded = true;
    // The fuel changes together with the end flag, so "41" can only come from a redraw after the
    // end and not from a label left at "42".
    playerBIKEControl::bikeFuel = 41.0f;
    s.frames(1);
    EXPECT_EQ(s.text(s.hud->txtScore.get()), "");
    EXPECT_EQ(s.text(s.hud->txtDistance.get()), "");
    EXPECT_EQ(s.text(s.hud->txtSpeed.get()), "");
    EXPECT_EQ(s.text(s.hud->txtFuel.get()), "41") << "the fuel keeps being drawn";
}

TEST(HudReadouts, TheRunEndHidesTheReadoutGroupsAndThePauseMenu) {
    HudScene s;
    s.build();
    auto& score = s.host.createObject("coinIngameCointainer");
    auto& pause = s.host.createObject("pauseMenu");
    s.hud->coinIngameCointainer = &score;
    s.hud->pauseMenu = &pause;
    s.frames(1);
    // No frame runs after the event, so both objects have to be switched off within raise()
    // itself.
    playerBIKEControl::gameEnded.raise();
    EXPECT_FALSE(score.activeSelf());
    EXPECT_FALSE(pause.activeSelf());
}

TEST(OvertakeMessage, CountsOnlyWhileTheMessageIsHiddenAndHidesItself) {
    HudScene s;
    s.build();
    s.frames(1);
    s.hud->showCoinAwardMessage();
    s.hud->showCoinAwardMessage();  // the message is still up: not counted
    EXPECT_EQ(GamePlayController::overTakes, 1);
    EXPECT_TRUE(s.message->activeSelf());
    EXPECT_EQ(s.text(s.hud->coinMessageText.get()), "1");

    // The message lasts 2.5 s in all. The call made at 2.0 s is refused and must not restart the
    // wait either: the message is gone at 2.75 s, whereas a restart would keep it up until 4.5 s.
    s.run(2.0);  // the slide (1 s) and most of the 1.5 s wait
    EXPECT_TRUE(s.message->activeSelf());
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::overTakes, 1);
    s.run(0.75);
    EXPECT_FALSE(s.message->activeSelf()) << "gone by itself 1.5 s after its slide";

    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::overTakes, 2);
    EXPECT_EQ(s.text(s.hud->coinMessageText.get()), "2");
}

}  // namespace
}  // namespace game::test
