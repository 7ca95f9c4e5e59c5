// The ride HUD in the real ride scene, driven through the game's script interface: read-outs,
// pause with the banner hold and the interstitial, restart, the nitrous gauge and the
// world-space drive buttons.

#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace e2e;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs `script` in the ride scene, started directly (no app-open ad).
RunResult ride(const TempDir& d, const std::string& script) {
    return runGame(script, {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string()},
                   d.path);
}

}  // namespace

TEST(RideHud, FuelReadoutRoundsHalvesToEvenAndOutlivesTheRunFigures) {
    TempDir d;
    auto r = ride(d,
                  "key down Up\nseconds 2\n"
                  "set playerBIKEControl.bikeFuel 2.5\nframes 1\nget text:txtFuel\n"
                  "set playerBIKEControl.bikeFuel 3.5\nframes 1\nget text:txtFuel\n"
                  "set playerBIKEControl.bikeFuel 99.4\nframes 1\nget text:txtFuel\n"
                  "get text:txtDistance\nget text:txtScore\nget text:txtSpeed\n"
                  "set GamePlayController.isGameEnded true\nframes 1\n"
                  "get text:txtScore\nget text:txtDistance\nget text:txtSpeed\nget text:txtFuel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("text:txtFuel=2\ntext:txtFuel=4\ntext:txtFuel=99\n"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex("text:txtDistance=([^\n]*)\ntext:txtScore=(\\d+)\ntext:txtSpeed=(\\d+)")))
        << r.out;
    EXPECT_TRUE(std::regex_match(m[1].str(), std::regex("\\d+(\\.\\d?[1-9])?")))
        << "kilometres with at most two decimals and no trailing zero: " << m[1];
    EXPECT_GT(std::stoi(m[3].str()), 0) << "riding";
    EXPECT_THAT(r.out, HasSubstr("text:txtScore=\ntext:txtDistance=\ntext:txtSpeed=\n"
                                 "text:txtFuel=99\n"));
}

TEST(RideHud, PauseFreezesAtThePressThenShowsItsMenuAfterTheBannerHoldAndTheInterstitial) {
    TempDir d;
    auto r = ride(d,
                  "ads fill\nkey down Up\nseconds 3\nclick btnPause\n"
                  "get time.scale\nget UIControl.masterVolume\nget active:AdLoader\n"
                  "get active:pauseMenu\nget playerBIKEControl.bikeFuel\n"
                  "get GamePlayController.distanceTravelled\n"
                  "seconds 10.5\n"  // the banner hold is over; the interstitial is on screen
                  "get active:AdLoader\nget AdsManagerAdmob.interstitialShown\n"
                  "get active:pauseMenu\nget time.scale\nget UIControl.masterVolume\n"
                  "get playerBIKEControl.bikeFuel\nget GamePlayController.distanceTravelled\n"
                  "ad close\nframes 2\n"
                  "get active:pauseMenu\nget time.scale\nget UIControl.masterVolume\n"
                  "get active:coinIngameCointainer\nget active:distanceInGameContainer\n"
                  "get active:NitrousUiParent\n"
                  "click Resume\nframes 1\n"
                  "get active:pauseMenu\nget time.scale\nget UIControl.masterVolume\n"
                  "get UIControl.pauseflag\nget active:coinIngameCointainer\n"
                  "get active:distanceInGameContainer\nget active:NitrousUiParent\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex("^time.scale=0\nUIControl.masterVolume=0\nactive:AdLoader=true\n"
                   "active:pauseMenu=false\nplayerBIKEControl.bikeFuel=([0-9.]+)\n"
                   "GamePlayController.distanceTravelled=(-?[0-9]+)\n")))
        << "pressed: the ride stops and falls silent at once, the banner is held\n"
        << r.out;
    const std::string fuel = m[1], distance = m[2];
    EXPECT_EQ(m.suffix().str(),
              // the interstitial is up: still stopped, no menu, nothing burnt or ridden
              "active:AdLoader=false\nAdsManagerAdmob.interstitialShown=1\n"
              "active:pauseMenu=false\ntime.scale=0\nUIControl.masterVolume=0\n"
              "playerBIKEControl.bikeFuel=" +
                  fuel + "\nGamePlayController.distanceTravelled=" + distance +
                  "\n"
                  // closed: the menu, still stopped and muted, read-outs hidden
                  "active:pauseMenu=true\ntime.scale=0\nUIControl.masterVolume=0\n"
                  "active:coinIngameCointainer=false\nactive:distanceInGameContainer=false\n"
                  "active:NitrousUiParent=false\n"
                  // resumed
                  "active:pauseMenu=false\ntime.scale=1\nUIControl.masterVolume=1\n"
                  "UIControl.pauseflag=false\nactive:coinIngameCointainer=true\n"
                  "active:distanceInGameContainer=true\nactive:NitrousUiParent=true\n");
}

TEST(RideHud, HoldingEscapePausesOnce) {
    TempDir d;
    auto r = ride(d,
                  "ads fill\nframes 5\nkey down Escape\nseconds 10.5\nad close\n"
                  "seconds 12\nget AdsManagerAdmob.interstitialShown\nget UIControl.pauseflag\n"
                  "get active:pauseMenu\nget time.scale\nkey up Escape\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "AdsManagerAdmob.interstitialShown=1\nUIControl.pauseflag=true\n"
              "active:pauseMenu=true\ntime.scale=0\n");
}

TEST(RideHud, RestartFromThePauseMenuReloadsTheRideRunning) {
    TempDir d;
    auto r = ride(d,
                  "ads nofill\nkey down Up\nseconds 3\nclick btnPause\nseconds 10.5\n"
                  "get active:pauseMenu\nget time.scale\n"
                  "click Restart\nframes 2\n"
                  "get scene\nget time.scale\nget UIControl.pauseflag\nget active:pauseMenu\n"
                  "get GamePlayController.isGameEnded\nexpect time.scene < 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "active:pauseMenu=true\ntime.scale=0\n"
              "scene=highWayGameplay\ntime.scale=1\nUIControl.pauseflag=false\n"
              "active:pauseMenu=false\nGamePlayController.isGameEnded=false\n");
}

namespace {

// A headset ride (head steering), paused by Escape after three seconds of riding.
const std::string kHeadsetPaused =
    "store VR int 1\nstore ControlType int 1\nhead 0 5\nseconds 3\n"
    "key down Escape\nframes 1\nkey up Escape\nframes 1\n";

// What a running ride shows: not paused, running, sound on, every read-out group up.
const std::string kRunning =
    "UIControl.pauseflag=false\ntime.scale=1\nUIControl.masterVolume=1\n"
    "active:coinIngameCointainer=true\nactive:distanceInGameContainer=true\n"
    "active:NitrousUiParent=true\n";
const std::string kGetRunning =
    "get UIControl.pauseflag\nget time.scale\nget UIControl.masterVolume\n"
    "get active:coinIngameCointainer\nget active:distanceInGameContainer\n"
    "get active:NitrousUiParent\n";

}  // namespace

// The headset pause menu is up at once while the pause's ads go on; a Resume before they are
// over ends the pause for good, and what is left of the ads neither mutes the ride nor hides
// its read-outs.
TEST(RideHud, AHeadsetResumeBeforeThePauseAdsAreOverKeepsTheRideGoing) {
    struct Case {
        const char* name;
        std::string ads;     // the scripted network's answer
        std::string before;  // after the banner hold, before Resume
        std::string after;   // after Resume, until the interstitial is over
    };
    const Case cases[] = {
        {"resumed while the interstitial is up", "ads fill\n", "", "seconds 2\nad close\n"},
        {"resumed while it loads", "ads fill 3\n", "",
         "seconds 4\nget AdsManagerAdmob.interstitialShown\nad close\n"},
        {"resumed after the interstitial", "ads fill\n", "ad close\nframes 1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        auto r = ride(d, c.ads + kHeadsetPaused +
                             "get active:pauseMenuVR\nget UIControl.masterVolume\n"
                             "seconds 10.5\n" +
                             c.before + "click Resume\nframes 1\nget active:pauseMenuVR\n" +
                             c.after + "seconds 1\n" + kGetRunning);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("active:pauseMenuVR=true\nUIControl.masterVolume=0\n"))
            << "paused: the menu at once, silent";
        EXPECT_THAT(r.out, HasSubstr("active:pauseMenuVR=false\n")) << "Resume takes it away";
        EXPECT_TRUE(r.out.ends_with(kRunning)) << r.out;
    }
}

// The master volume outlives the ride: leaving a paused ride by its menu gives back the sound
// the pause took, or the menu and every later ride would be silent. The pause's ads still
// pending when the ride is left do nothing to the next one.
TEST(RideHud, LeavingAPausedRideGivesTheNextRideItsSound) {
    struct Case {
        const char* name;
        std::string pause;  // pause and leave
    };
    const Case cases[] = {
        {"Restart from the pause menu",
         "ads nofill\nkey down Up\nseconds 3\nclick btnPause\nseconds 10.5\n"
         "click Restart\nframes 2\n"},
        {"Main Menu from the pause menu",
         "ads nofill\nkey down Up\nseconds 3\nclick btnPause\nseconds 10.5\n"
         "click MainMenu\nframes 2\nexpect scene == MainMenu\nscene highWayGameplay\n"
         "frames 2\n"},
        {"Main Menu from the headset pause, the interstitial still up",
         "ads fill\n" + kHeadsetPaused +
             "seconds 10.5\nclick MainMenu\nframes 2\nexpect scene == MainMenu\n"
             "scene highWayGameplay\nframes 2\nad close\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        auto r = ride(d, c.pause + "seconds 1\n" + kGetRunning);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, kRunning);
    }
}

TEST(RideHud, NitrousEngagesAboveOneBurnsWithTheBoostAndStopsByItself) {
    TempDir d;
    auto r = ride(d,
                  "frames 5\nset NitrousIndicator.NitrousCount 130\nframes 1\nget text:txtNitro\n"
                  "key down N\nframes 1\nget text:txtNitro\n"
                  "get NitrousIndicator.Static.isNitrousOn\nget playerBIKEControl.isDoubleSpeed\n"
                  "set NitrousIndicator.NitrousCount 1.2\nframes 2\n"
                  "get NitrousIndicator.Static.isNitrousOn\nget playerBIKEControl.isDoubleSpeed\n"
                  "get text:txtNitro\nkey up N\n"
                  "set NitrousIndicator.NitrousCount 1\nframes 1\nkey down N\nframes 1\n"
                  "get NitrousIndicator.Static.isNitrousOn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "text:txtNitro=130\ntext:txtNitro=100\n"
              "NitrousIndicator.Static.isNitrousOn=true\nplayerBIKEControl.isDoubleSpeed=1.4\n"
              "NitrousIndicator.Static.isNitrousOn=false\nplayerBIKEControl.isDoubleSpeed=1\n"
              "text:txtNitro=1\nNitrousIndicator.Static.isNitrousOn=false\n");
}

TEST(RideHud, TheWorldSpaceDriveButtonsAnswerTaps) {
    TempDir d;
    auto r = ride(d,
                  "key down Up\nseconds 2\nset NitrousIndicator.NitrousCount 50\n"
                  "tap NitrousButton\nget UIControl.hitName\n"
                  "expect NitrousIndicator.NitrousCount < 50\n"  // it burnt while held
                  "get NitrousIndicator.Static.isNitrousOn\n"    // released over it: off
                  "tap BrakeButton\nget UIControl.hitName\nget UIControl.isBrakesOn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "UIControl.hitName=NitrousButton\nNitrousIndicator.Static.isNitrousOn=false\n"
              "UIControl.hitName=BrakeButton\nUIControl.isBrakesOn=false\n");
}

TEST(RideHud, FingersHoldGasBurnNitrousAndSteerAtOnce) {
    TempDir d;
    auto r = ride(d,
                  "frames 2\nfinger down 0 RaceButton\nseconds 2\n"
                  "set NitrousIndicator.NitrousCount 50\nfinger down 1 NitrousButton\n"
                  "seconds 0.5\nget btnRace.throttleHeld\nget NitrousIndicator.Static.isNitrousOn\n"
                  "finger up 1 NitrousButton\nframes 1\nget NitrousIndicator.Static.isNitrousOn\n"
                  "get btnRace.throttleHeld\n"
                  "finger down 2 1200 400\nseconds 1\nget playerBIKEControl.thisPosition\n"
                  "finger up 2 1200 400\nfinger down 2 100 400\nseconds 1\n"
                  "get playerBIKEControl.thisPosition\nfinger up 2 100 400\n"
                  "get GamePlayController.speed\n"
                  "finger up 0 RaceButton\nframes 1\nget btnRace.throttleHeld\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex("btnRace.throttleHeld=true\nNitrousIndicator.Static.isNitrousOn=true\n"
                   "NitrousIndicator.Static.isNitrousOn=false\nbtnRace.throttleHeld=true\n"
                   "playerBIKEControl.thisPosition=(\\S+) .*\n"
                   "playerBIKEControl.thisPosition=(\\S+) .*\n"
                   "GamePlayController.speed=(\\d+)\nbtnRace.throttleHeld=false\n")))
        << r.out;
    EXPECT_GT(std::stod(m[1]), 2.0) << "a finger right of the middle steers right";
    EXPECT_LT(std::stod(m[2]), -2.0) << "and left of it to the left";
    EXPECT_GT(std::stoi(m[3]), 60) << "GAS stayed held by its finger all along";
}

namespace {

// sox's level figures of one stretch of a WAV file, mixed to mono.
struct Level {
    double max = -1;  // maximum amplitude
    double rms = -1;  // RMS amplitude
};

Level soxLevel(const std::filesystem::path& wav, double start, double length) {
    const std::string cmd = "sox '" + wav.string() + "' -n remix 1 trim " + std::to_string(start) +
                            " " + std::to_string(length) + " stat 2>&1";
    Level level;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return level;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double v = 0;
        if (std::sscanf(line, "Maximum amplitude: %lf", &v) == 1) level.max = v;
        if (std::sscanf(line, "RMS     amplitude: %lf", &v) == 1) level.rms = v;
    }
    pclose(pipe);
    return level;
}

// The first sample of `key` whose value differs from `from`, as seconds of the file (60 frames
// a second), or a negative value when it never changes.
double firstChange(const std::string& out, const std::string& key, const std::string& from) {
    std::istringstream in(out);
    std::string line;
    long frame = -1;
    while (std::getline(in, line)) {
        if (line.rfind("frame=", 0) == 0) frame = std::stol(line.substr(6));
        if (line.rfind(key + "=", 0) == 0 && line.substr(key.size() + 1) != from && frame >= 0)
            return static_cast<double>(frame) / 60.0;
    }
    return -1;
}

}  // namespace

// A ride into two-way traffic: straight on for a while (coins), then into the oncoming lanes
// (a crash), with no interstitial so the end screen and its cue come after the hold.
TEST(RideHudSound, MotorCoinCrashAndGameOverAreInTheMix) {
    TempDir d;
    std::string script = "set levelSelection.trafficMode 1\nads nofill\nkey down Up\n";
    const std::string sample =
        "seconds 0.25\nget frame\nget GamePlayController.collectedCoinsCounts\n"
        "get GamePlayController.isGameEnded\nget active:gameEndMenu\n";
    for (int i = 0; i < 48; ++i)
        script += sample;
    script += "key down Left\nseconds 0.4\nkey up Left\n";
    for (int i = 0; i < 120; ++i)
        script += sample;
    const auto wav = d.path / "ride.wav";
    auto r = runGame(script,
                     {"--scene", "highWayGameplay", "--data-dir", (d.path / "data").string(),
                      "--audio", "wave:" + wav.string()},
                     d.path);
    ASSERT_EQ(r.status, 0) << r.err;

    const Level motor = soxLevel(wav, 1.0, 1.0);
    EXPECT_GT(motor.rms, 0.05) << "the motor sounds while riding";

    // A sampled change lies up to a quarter second after its cue started.
    const auto louder = [&](double t, const char* what) {
        ASSERT_GT(t, 0) << "no " << what << " in the run:\n" << r.out;
        const Level cue = soxLevel(wav, t - 0.4, 1.0);
        EXPECT_GT(cue.max, 1.3 * motor.max)
            << what << " at " << t << " s: " << cue.max << " against the motor's " << motor.max;
    };
    louder(firstChange(r.out, "GamePlayController.collectedCoinsCounts", "0"), "coin");
    const double crashed = firstChange(r.out, "GamePlayController.isGameEnded", "false");
    louder(crashed, "crash");
    louder(firstChange(r.out, "active:gameEndMenu", "false"), "game-over cue");

    // The crash stands out over the whole of its first second, not only at its peak: at least
    // 6 dB (twice the RMS) over the riding mix of the second before it, and without clipping.
    // The window starts a quarter second early, where the crash may have begun.
    const Level riding = soxLevel(wav, crashed - 1.5, 1.0);
    const Level crash = soxLevel(wav, crashed - 0.25, 1.0);
    EXPECT_GT(crash.rms, 2.0 * riding.rms)
        << "crash " << crash.rms << " RMS against the riding mix's " << riding.rms;
    EXPECT_LT(crash.max, 1.0) << "the crash clips";
}

// The banner follows the layout: after a resize it sits where a banner of a game started at
// that size sits, not where the first layout put it.
TEST(RideHud, TheBannerFollowsTheLayoutAfterAResize) {
    const auto place = [](const std::string& out) {
        std::smatch m;
        return std::regex_search(out, m, std::regex("AdsManagerAdmob.bannerPlace=([^\n]*)\n"))
                   ? m[1].str()
                   : std::string("missing");
    };
    const std::string get = "frames 10\nget AdsManagerAdmob.bannerPlace\n";
    for (const auto& [w, h] : {std::pair{800, 600}, {1680, 720}, {1024, 768}}) {
        const std::string size = std::to_string(w) + " " + std::to_string(h);
        SCOPED_TRACE(size);
        TempDir d, fresh;
        auto resized = ride(d, "ads fill\n" + get + "window " + size + "\nframes 1\n" + get);
        auto started =
            runGame("ads fill\n" + get,
                    {"--scene", "highWayGameplay", "--data-dir", (fresh.path / "data").string(),
                     "--width", std::to_string(w), "--height", std::to_string(h)},
                    fresh.path);
        ASSERT_EQ(resized.status, 0) << resized.err;
        ASSERT_EQ(started.status, 0) << started.err;
        const std::string first = place(resized.out);
        ASSERT_NE(first, "missing") << resized.out;
        ASSERT_NE(place(started.out), "missing") << started.out;
        EXPECT_NE(first, place(started.out)) << "the layouts differ";
        EXPECT_EQ(resized.out, "AdsManagerAdmob.bannerPlace=" + first +
                                   "\nAdsManagerAdmob.bannerPlace=" + place(started.out) + "\n");
    }
}
