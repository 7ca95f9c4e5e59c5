#include "GameProcess.h"

#include <gtest/gtest.h>

using namespace e2e;

// The player's own ad network puts its ads on screen and takes them off with the close button.
TEST(HouseAds, InterstitialShowsItsCountdownAndClosesWithItsButton) {
    TempDir d;
    auto r = runGame(
        "frames 2\n"
        "preview banner\npreview interstitial\nseconds 1\n"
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

TEST(ConsentDialog, AsksAndRemembersTheAnswer) {
    TempDir d;
    std::vector<std::string> args = {"--local-services", "--scene", "sandbox", "--data-dir",
                                     (d.path / "data").string()};
    auto first = runGame(
        "frames 2\npreview consent\nseconds 0.5\n"
        "expect active:ConsentDialog == true\n"
        "click ConsentAccept\nframes 1\n"
        "expect active:ConsentDialog == false\n",
        args, d.path);
    EXPECT_EQ(first.status, 0) << first.err;
    auto second = runGame("get store:services.consentPersonalised\n", args, d.path);
    EXPECT_EQ(second.out, "store:services.consentPersonalised=1\n");
}
