#include "GameProcess.h"

#include <gtest/gtest.h>

using namespace e2e;

// The player's own ad network puts its ads on screen and takes them off with the close button.
TEST(HouseAds, InterstitialShowsItsCountdownAndClosesWithItsButton) {
    TempDir d;
    auto r = runGame(
        "frames 2\n"
        "showad banner\nshowad interstitial\nseconds 1\n"
        "expect active:AdBanner == true\n"
        "expect active:AdScreen == true\n"
        "expect active:AdClose == false\n"
        "get text:AdCountdown\n"
        "seconds 3\n"
        "expect active:AdClose == true\n"
        "click AdClose\n"
        "expect active:AdScreen == false\n",
        {"--local-services", "--scene", "sandbox", "--data-dir", (d.path / "data").string()},
        d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "text:AdCountdown=Close in 3 s\n");
}
