// The start of the game and its menus, driven through the built binary: the consent step and
// the loading bar of the boot, the main menu's buttons, and the whole loop from the boot through
// the garage, the control type, the traffic mode and the ride loader into a ride, its end screen,
// a restart and back to the menu, with the mouse, the keyboard and a gamepad.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace e2e;

namespace {

std::vector<std::string> data(const TempDir& d) {
    return {"--data-dir", (d.path / "data").string()};
}

// From the start of the game to the menu with no ad on screen.
const char* kToMenu = "ads nofill\nseconds 4.5\nexpect scene == MainMenu\n";

// From the menu's garage to a ride of two-way traffic on the on-screen buttons, by mouse.
const char* kGarageToRide =
    "click Next\nframes 2\n"
    "expect active:ModeSelection == true\nexpect active:ControlDial == true\n"
    "click ControlButtons\nframes 1\n"
    "expect active:ControlDial == false\nexpect store:ControlType == 2\n"
    "click twoway\nexpect active:LoadingPanel == true\n"
    "seconds 1\nexpect scene == highWayGameplay\nexpect levelSelection.trafficMode == 1\n";

TEST(BootFlow, AsksForConsentThenFillsTheBarAndOpensTheMenu) {
    TempDir d;
    auto r = runGame(
        "ads nofill\nframes 1\n"
        "expect scene == boot\nexpect active:Consent == true\n"
        "frames 2\n"
        "expect flowManager.adsActiveFlag == true\nexpect store:consent == 1\n"
        "expect active:AdsManager == true\nexpect text:progresstxt == 00%\n"
        "seconds 2\nget text:progresstxt\n"
        "seconds 1.8\nexpect scene == boot\n"
        "seconds 0.4\nexpect scene == MainMenu\nexpect AdsManagerAdmob.OpenAppShownInSession == "
        "true\n",
        data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "text:progresstxt=50%\n");
}

TEST(BootFlow, AStoredDecisionSkipsTheConsentStepNextTime) {
    TempDir d;
    auto first = runGame(std::string(kToMenu) + "expect store:consent == 1\n", data(d), d.path);
    ASSERT_EQ(first.status, 0) << first.err;
    auto second = runGame(
        "frames 1\nexpect active:Consent == false\nexpect flowManager.adsActiveFlag == true\n",
        data(d), d.path);
    EXPECT_EQ(second.status, 0) << second.err;
}

TEST(BootFlow, AConsentErrorGoesOnWithoutStoringADecision) {
    TempDir d;
    auto r = runGame(std::string("consent error\n") + kToMenu +
                         "expect store:consent == absent\nexpect GDPRScript.CONSENT_STATE == 3\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(BootFlow, TheLogoSplashOpensTheMenu) {
    TempDir d;
    auto r =
        runGame("frames 2\nexpect scene == logoSplash\nseconds 2.1\nexpect scene == MainMenu\n",
                {"--scene", "logoSplash", "--data-dir", (d.path / "data").string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MenuLoop, MouseFromTheBootThroughARideItsEndRestartAndBackToTheMenu) {
    TempDir d;
    auto r = runGame(std::string(kToMenu) + "expect text:coinsTxt == 0\n" +
                         "click Play\nframes 2\n"
                         "expect active:Garage == true\nexpect active:MainMenuScreen == false\n" +
                         kGarageToRide +
                         // The tank runs dry: the end screen, then "Restart".
                         "key down Up\nseconds 2\nset playerBIKEControl.bikeFuel 0\n"
                         "seconds 10\nexpect active:gameEndMenu == true\n"
                         "click Restart\nframes 2\nexpect scene == highWayGameplay\n"
                         "expect GamePlayController.isGameEnded == false\n"
                         "expect time.scale == 1\n"
                         // And once more, then the end screen's way back to the menu.
                         "seconds 2\nset playerBIKEControl.bikeFuel 0\n"
                         "seconds 10\nexpect active:gameEndMenu == true\n"
                         "click MainMenu\nframes 2\n"
                         "expect scene == MainMenu\nexpect active:MainMenuScreen == true\n"
                         "expect time.scale == 1\nexpect store:TotalCoins > 0\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MenuLoop, KeyboardOnly) {
    TempDir d;
    auto key = [](const char* k) {
        return std::string("key down ") + k + "\nframes 1\nkey up " + k + "\nframes 2\n";
    };
    auto r = runGame(
        std::string(kToMenu) + key("Return") + "expect active:Garage == true\n" + key("Return") +
            "expect active:ModeSelection == true\nexpect active:ControlDial == true\n" +
            key("Return") + "expect store:ControlType == 1\n" + key("Right") + key("Return") +
            "seconds 1\nexpect scene == highWayGameplay\n" +
            "expect levelSelection.trafficMode == 1\n",
        data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MenuLoop, GamepadOnly) {
    TempDir d;
    auto button = [](int n) {
        const std::string b = std::to_string(n);
        return "gamepad button " + b + " down\nframes 1\ngamepad button " + b + " up\nframes 2\n";
    };
    const int kA = 0, kRight = 14;
    auto r = runGame(std::string("gamepad connect\n") + kToMenu + button(kA) +
                         "expect active:Garage == true\n" + button(kA) +
                         "expect active:ControlDial == true\n" + button(kRight) + button(kA) +
                         "expect store:ControlType == 2\n" + button(kA) +
                         "seconds 1\nexpect scene == highWayGameplay\n"
                         "expect levelSelection.trafficMode == 0\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

// The 3D screens answer the pointer's rays only; Escape and the pad's B still leave them, as
// their BACK does, and the Escape that left the shop does not quit from the main menu.
TEST(MenuLoop, EscapeAndPadBLeaveTheShopAndTheCoinScreens) {
    TempDir d;
    auto key = [](const char* k) {
        return std::string("key down ") + k + "\nframes 1\nkey up " + k + "\nframes 3\n";
    };
    const std::string padB = "gamepad button 1 down\nframes 1\ngamepad button 1 up\nframes 3\n";
    auto r =
        runGame(std::string(kToMenu) + "click Store\nframes 3\nexpect active:ItemShop == true\n" +
                    key("Escape") +
                    "expect active:ItemShop == false\nexpect active:MainMenuScreen == true\n"
                    "expect app.quit == false\n" +
                    "click Play\nframes 2\nclick CoinPacksButton\nframes 3\n"
                    "expect active:CoinPacks == true\ngamepad connect\nframes 2\n" +
                    padB + "expect active:CoinPacks == false\nexpect active:Garage == true\n" +
                    "click PromotionButton\nframes 3\nexpect active:FreeCoinsPromotion == true\n" +
                    key("Escape") +
                    "expect active:FreeCoinsPromotion == false\nexpect active:Garage == true\n",
                data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

TEST(MenuLoop, BackFromTheModeSelectionAndTheGarage) {
    TempDir d;
    auto r = runGame(std::string(kToMenu) +
                         "click Play\nframes 2\nclick Next\nframes 2\nclick ControlTilt\nframes 1\n"
                         "click back\nframes 1\nexpect active:Garage == true\n"
                         "expect active:ModeSelection == false\n"
                         "click Back\nframes 1\nexpect active:MainMenuScreen == true\n"
                         "expect app.quit == false\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MainMenuButtons, SoundTogglesWithItsCaptions) {
    TempDir d;
    auto r = runGame(std::string(kToMenu) + "expect MainMenu.soundText == Sound Off\n" +
                         "click sound\nexpect MainMenu.soundText == Sound On\n"
                         "expect store:sound == 0\n"
                         "click sound\nexpect MainMenu.soundText == Sound Off\n"
                         "expect store:sound == 1\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MainMenuButtons, AViewModeRowTakesAClickAnywhereOnItNotOnlyOnItsBox) {
    TempDir d;
    // `click` presses the middle of the row, beside the box.
    auto r = runGame(std::string(kToMenu) + "expect vrToggle.normalOn == true\n" +
                         "click vrTogglebtn\nframes 1\nexpect store:VR == 1\n"
                         "expect vrToggle.headsetOn == true\n"
                         "click simpleToggleButton\nframes 1\nexpect store:VR == 0\n"
                         "expect vrToggle.normalOn == true\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ItemShop, BackPressedAndReleasedInOneFrameActsOnTheShopOnly) {
    TempDir d;
    // The shop's BACK lies over the main menu's SETTINGS (1280x720): a quick click, press and
    // release in one frame, returns to the menu and presses nothing there.
    auto r = runGame(
        std::string(kToMenu) +
            "click Store\nframes 2\nexpect active:ItemShop == true\n"
            "pointer down 303 641\npointer up 303 641\nframes 2\n"
            "expect active:ItemShop == false\nexpect active:MainMenuScreen == true\n"
            "expect active:SettingsScreen == false\n"
            // The same press on the menu itself opens the settings.
            "pointer down 303 641\npointer up 303 641\nframes 2\n"
            "expect active:SettingsScreen == true\n",
        {"--data-dir", (d.path / "data").string(), "--width", "1280", "--height", "720"}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ItemShop, ABuyWithoutEnoughCoinsSaysSoForAMomentAndBuysNothing) {
    TempDir d;
    // BUY nitrous (200 coins) with 150 coins, at its place on a 1280x720 screen.
    auto r = runGame(
        std::string(kToMenu) +
            "store TotalCoins int 150\nclick Store\nframes 2\n"
            "expect active:ShopNotice == false\n"
            "pointer down 422 487\nframes 1\npointer up 422 487\nframes 2\n"
            "expect active:ShopNotice == true\nexpect store:NitrousCount == absent\n"
            "expect store:TotalCoins == 150\n"
            "seconds 2.5\nexpect active:ShopNotice == false\n"
            // With the coins the same press buys.
            "store TotalCoins int 250\nscene MainMenu\nframes 2\nclick Store\n"
            "frames 2\npointer down 422 487\nframes 1\npointer up 422 487\n"
            "frames 2\nexpect active:ShopNotice == false\n"
            "expect store:NitrousCount == 1\n",
        {"--data-dir", (d.path / "data").string(), "--width", "1280", "--height", "720"}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MainMenuButtons, MoreOpensTheConfiguredPageAndRefusesOtherAddresses) {
    TempDir d;
    auto shipped = runGame(std::string(kToMenu) + "expect url:count == 0\nclick more\n" +
                               "expect url:opened == https://tarmac-comet.example.org/more-games\n",
                           data(d), d.path);
    EXPECT_EQ(shipped.status, 0) << shipped.err;

    std::filesystem::create_directories(d.path / "data");
    std::ofstream(d.path / "data" / "config.json") << R"({"developerPage": "file:///etc/passwd"})";
    auto refused = runGame(std::string(kToMenu) + "click more\nframes 1\nexpect url:count == 0\n",
                           data(d), d.path);
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
}

TEST(MainMenuButtons, ReleasingTheBackKeyQuits) {
    TempDir d;
    auto r = runGame(std::string(kToMenu) +
                         "key down Escape\nframes 1\nexpect app.quit == false\n"
                         "key up Escape\nframes 1\nexpect app.quit == true\n",
                     data(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
