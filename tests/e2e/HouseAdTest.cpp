#include "GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

// Every house ad offers something of the game's (a bike, a pack, headset mode, coins for a
// video), picked at random, and none is an ad for the game being played.
TEST(HouseAds, OfferTheGamesThingsNeverTheGameItself) {
    std::set<std::string> headlines;
    for (int seed = 1; seed <= 6; ++seed) {
        TempDir d;
        auto r = runGame(
            "frames 2\n"
            "preview interstitial\nseconds 1\nget text:AdHeadline\n"
            "ad close\nseconds 1\n"
            "preview interstitial\nseconds 1\nget text:AdHeadline\n",
            {"--local-services", "--scene", "sandbox", "--seed", std::to_string(seed), "--data-dir",
             (d.path / "data").string()},
            d.path);
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::string first, second;
        ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << r.out;
        EXPECT_NE(first, second) << "seed " << seed << ": the same ad twice in a row";
        for (const auto& line : {first, second}) {
            EXPECT_EQ(line.rfind("text:AdHeadline=", 0), 0u) << line;
            // Never the game itself, by either word of its name.
            EXPECT_EQ(line.find("TARMAC"), std::string::npos) << line;
            EXPECT_EQ(line.find("COMET"), std::string::npos) << line;
            EXPECT_NE(line, "text:AdHeadline=") << "an ad with nothing on it";
            headlines.insert(line);
        }
    }
    EXPECT_GE(headlines.size(), 4u) << "seeds pick different ads";
}

namespace {

const std::string kCaps =
    "get AdsManagerAdmob.Instance.InterstitialPerSession\n"
    "get AdsManagerAdmob.Instance.BannerPerSession\n"
    "get AdsManagerAdmob.Instance.RewardedPerSession\n";

// A new player's session with the player's own services, the autopilot pressing through.
RunResult playWithLocalServices(const TempDir& d, double seconds, const std::string& reads) {
    return runGame("seconds " + std::to_string(seconds) + "\n" + reads,
                   {"--autopilot", "--local-services", "--data-dir", (d.path / "data").string()},
                   d.path);
}

}  // namespace

// The game ships the publisher's values beside itself: at most 3 interstitials an app run,
// however many runs end, while banners keep coming.
TEST(PublisherValues, ShippedFileCapsInterstitialsAtThreeARun) {
    TempDir d;
    auto r = playWithLocalServices(d, 600,
                                   kCaps +
                                       "get AdsManagerAdmob.Instance.interstitialShown\n"
                                       "expect autopilot.runs >= 5\n"
                                       "expect AdsManagerAdmob.Instance.bannerShown >= 5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "AdsManagerAdmob.Instance.InterstitialPerSession=3\n"
              "AdsManagerAdmob.Instance.BannerPerSession=100\n"
              "AdsManagerAdmob.Instance.RewardedPerSession=100\n"
              "AdsManagerAdmob.Instance.interstitialShown=3\n");
    EXPECT_EQ(r.err.find("publisher's values"), std::string::npos) << r.err;
}

// remote-config.json in the data folder wins over the shipped values key by key; a damaged one
// is named in the log and the shipped values stay.
TEST(PublisherValues, DataFolderFileOverridesAndADamagedOneIsSkipped) {
    struct Case {
        const char* text;
        const char* caps;
        bool logged;
    } cases[] = {
        {R"({"IntPerSession": 5})",
         "AdsManagerAdmob.Instance.InterstitialPerSession=5\n"
         "AdsManagerAdmob.Instance.BannerPerSession=100\n"
         "AdsManagerAdmob.Instance.RewardedPerSession=100\n",
         false},
        {R"({"BanPerSession": 0, "RewPerSession": 2})",
         "AdsManagerAdmob.Instance.InterstitialPerSession=3\n"
         "AdsManagerAdmob.Instance.BannerPerSession=0\n"
         "AdsManagerAdmob.Instance.RewardedPerSession=2\n",
         false},
        {"IntPerSession: 50",
         "AdsManagerAdmob.Instance.InterstitialPerSession=3\n"
         "AdsManagerAdmob.Instance.BannerPerSession=100\n"
         "AdsManagerAdmob.Instance.RewardedPerSession=100\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir d;
        std::filesystem::create_directories(d.path / "data");
        std::ofstream(d.path / "data" / "remote-config.json") << c.text;
        auto r = playWithLocalServices(d, 20, kCaps);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.caps);
        EXPECT_EQ(r.err.find("remote-config.json: not valid JSON") != std::string::npos, c.logged)
            << r.err;
    }
}
