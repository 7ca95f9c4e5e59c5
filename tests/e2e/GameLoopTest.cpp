// The loop a player goes round: boot, menu, ride, pause, back to the menu, and again into a
// ride.
#include "GameProcess.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(GameLoop, MenuRidePauseMenuAndRideAgain) {
    TempDir d;
    // The menu's way into a ride: garage, control type, traffic mode, loader.
    const std::string intoRide =
        "click Play\nframes 2\nclick Next\nframes 2\nclick ControlButtons\nframes 1\n"
        "click oneway\nseconds 1\nexpect scene == highWayGameplay\n";
    auto r =
        runGame("ads nofill\nseconds 4.5\nexpect scene == MainMenu\n" + intoRide +
                    "key down Up\nseconds 3\nclick btnPause\nseconds 10.5\n"
                    "expect active:pauseMenu == true\nexpect time.scale == 0\n"
                    "click MainMenu\nframes 2\n"
                    "expect scene == MainMenu\nexpect time.scale == 1\n" +
                    intoRide + "seconds 1\nexpect GamePlayController.distanceTravelled >= 10\n",
                {"--data-dir", (d.path / "data").string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}
