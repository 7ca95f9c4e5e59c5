// The loop a player goes round: menu, ride, pause, back to the menu, and again into a ride.
#include "GameProcess.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(GameLoop, MenuRidePauseMenuAndRideAgain) {
    TempDir d;
    auto r = runGame(
        "frames 3\nexpect scene == MainMenu\n"
        "click Play\nframes 2\nexpect scene == highWayGameplay\n"
        "ads nofill\nkey down Up\nseconds 3\nclick btnPause\nseconds 10.5\n"
        "expect active:pauseMenu == true\nexpect time.scale == 0\n"
        "click MainMenu\nframes 2\n"
        "expect scene == MainMenu\nexpect time.scale == 1\n"
        "click Play\nframes 2\nexpect scene == highWayGameplay\n"
        "seconds 1\nexpect GamePlayController.distanceTravelled >= 10\n",
        {"--data-dir", (d.path / "data").string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}
