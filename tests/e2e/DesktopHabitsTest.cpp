// Desktop habits of the ride: a run pauses when the window loses focus, at once and with no
// ad, and waits for the player.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace e2e;

namespace {

RunResult ride(const TempDir& d, const std::string& script) {
    return runGame(script, {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string()},
                   d.path);
}

}  // namespace

TEST(DesktopHabits, LosingFocusPausesTheRunAtOnceWithoutAnAdAndItWaits) {
    TempDir d;
    auto r = ride(d,
                  "ads fill\nkey down Up\nseconds 2\nfocus lost\nframes 1\n"
                  "get time.scale\nget active:pauseMenu\nget UIControl.pauseflag\n"
                  "get UIControl.masterVolume\n"
                  "focus gained\nseconds 15\n"  // coming back does not start the run by itself
                  "get time.scale\nget active:pauseMenu\nget AdsManagerAdmob.interstitialShown\n"
                  "click Resume\nframes 1\nget time.scale\nget UIControl.pauseflag\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "time.scale=0\nactive:pauseMenu=true\nUIControl.pauseflag=true\n"
              "UIControl.masterVolume=0\n"
              "time.scale=0\nactive:pauseMenu=true\nAdsManagerAdmob.interstitialShown=0\n"
              "time.scale=1\nUIControl.pauseflag=false\n");
}

TEST(DesktopHabits, LosingFocusAfterTheRunEndedLeavesTheEndOfRunAlone) {
    TempDir d;
    auto r = ride(d,
                  "ads nofill\nframes 10\nset GamePlayController.isGameEnded true\n"
                  "focus lost\nframes 1\nget UIControl.pauseflag\nget time.scale\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "UIControl.pauseflag=false\ntime.scale=1\n");
}

TEST(DesktopHabits, TheSettingsScreenChangesTheStoredChoicesAndShowsWhatIsInEffect) {
    TempDir d;
    auto r = runGame(
        "frames 5\nclick Settings\nframes 1\nget active:SettingsScreen\n"
        "get SettingsPanel.soundText\nget SettingsPanel.controlText\nget "
        "SettingsPanel.headsetText\n"
        "click SettingsSound\nclick SettingsTilt\nclick SettingsHeadsetOn\n"
        "get SettingsPanel.soundText\nget SettingsPanel.controlText\nget "
        "SettingsPanel.headsetText\n"
        "get store:sound\nget store:ControlType\nget store:VR\nget MainMenu.soundText\n"
        "click SettingsSound\nclick SettingsButtons\nclick SettingsHeadsetOff\n"
        "get SettingsPanel.soundText\nget store:ControlType\nget store:VR\n"
        "click SettingsBack\nframes 1\nget active:SettingsScreen\nget active:MainMenuScreen\n",
        {"--scene", "MainMenu", "--data-dir", (d.path / "data").string()}, d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "active:SettingsScreen=true\n"
              // a fresh store: full sound, the on-screen buttons, no headset
              "SettingsPanel.soundText=ON\nSettingsPanel.controlText=BUTTONS\n"
              "SettingsPanel.headsetText=OFF\n"
              "SettingsPanel.soundText=OFF\nSettingsPanel.controlText=TILT\n"
              "SettingsPanel.headsetText=ON\n"
              // the same keys the main menu's toggle, the mode selection and the ride use
              "store:sound=0\nstore:ControlType=1\nstore:VR=1\nMainMenu.soundText=Sound On\n"
              "SettingsPanel.soundText=ON\nstore:ControlType=2\nstore:VR=0\n"
              "active:SettingsScreen=false\nactive:MainMenuScreen=true\n");
}

// The render scale row: a fresh store leaves the platform's full resolution in effect, a choice
// is stored and takes effect at once, the next start draws at the stored scale, and the command
// line's scale holds for its run only.
TEST(DesktopHabits, TheRenderScaleRowStoresTheChoiceAndTheNextStartDrawsAtIt) {
    TempDir d;
    const std::vector<std::string> args{"--scene", "MainMenu", "--data-dir",
                                        (d.path / "data").string()};
    auto first = runGame(
        "frames 5\nclick Settings\nframes 1\nget SettingsPanel.scaleText\nget render.scale\n"
        "get store:RenderScale\nclick SettingsScale75\nget SettingsPanel.scaleText\n"
        "get render.scale\nget store:RenderScale\nclick SettingsScale50\nget render.scale\n"
        "click SettingsScale100\nget SettingsPanel.scaleText\nget store:RenderScale\n"
        "click SettingsScale75\n",
        args, d.path);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out,
              "SettingsPanel.scaleText=100%\nrender.scale=1\nstore:RenderScale=absent\n"
              "SettingsPanel.scaleText=75%\nrender.scale=0.75\nstore:RenderScale=0.75\n"
              "render.scale=0.5\nSettingsPanel.scaleText=100%\nstore:RenderScale=1\n");
    auto next = runGame(
        "get render.scale\nframes 5\nclick Settings\nframes 1\n"
        "get SettingsPanel.scaleText\n",
        args, d.path);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "render.scale=0.75\nSettingsPanel.scaleText=75%\n");
    auto args2 = args;
    args2.insert(args2.end(), {"--render-scale", "0.5"});
    auto once = runGame(
        "get render.scale\nget store:RenderScale\nset render.scale 0.25\n"
        "get render.scale\nset render.scale 2\n",
        args2, d.path);
    EXPECT_EQ(once.status, 2) << "a scale past 1 is refused";
    EXPECT_EQ(once.out, "render.scale=0.5\nstore:RenderScale=0.75\nrender.scale=0.25\n");
}

// A scripted run in a window repeats exactly, like a headless one: without --seed both start
// from the same seed (a player's own live session is the one that gets a fresh road).
TEST(DesktopHabits, AScriptedRunInAWindowRepeatsTheHeadlessRun) {
    TempDir d;
    const std::string script =
        "key down Up\nseconds 4\nget objects\nget GenerateRM.lastRandom\n"
        "get playerBIKEControl.thisPosition\nget GamePlayController.score\n";
    auto headless = runGame(
        script, {"--scene", "highWayGameplay", "--data-dir", (d.path / "a").string()}, d.path);
    ASSERT_EQ(headless.status, 0) << headless.err;
    // Offscreen drawing, small to keep it quick; runGame adds --headless, so run it by hand.
    std::ofstream(d.path / "drawn.txt") << script;
    const std::string cmd = std::string("ALSOFT_DRIVERS=null LP_NUM_THREADS=2 ") + HW_GAME_BINARY +
                            " --offscreen --width 320 --height 180 --audio silent --scene "
                            "highWayGameplay --data-dir " +
                            (d.path / "b").string() + " --script " +
                            (d.path / "drawn.txt").string() + " > " +
                            (d.path / "drawn.out").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(e2e::readFile(d.path / "drawn.out"), headless.out);
}

// Headset mode chosen in the settings shows on the main menu's view-mode toggles at once, though
// the menu was hidden while the choice was made.
TEST(DesktopHabits, AHeadsetChoiceInTheSettingsShowsOnTheMainMenusToggles) {
    TempDir d;
    auto r = runGame(
        "frames 5\nclick Settings\nclick SettingsHeadsetOn\nclick SettingsBack\nframes 1\n"
        "get vrToggle.headsetOn\nget vrToggle.normalOn\n"
        "click Settings\nclick SettingsHeadsetOff\nclick SettingsBack\nframes 1\n"
        "get vrToggle.headsetOn\nget vrToggle.normalOn\n",
        {"--scene", "MainMenu", "--data-dir", (d.path / "data").string()}, d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "vrToggle.headsetOn=true\nvrToggle.normalOn=false\n"
              "vrToggle.headsetOn=false\nvrToggle.normalOn=true\n");
}
