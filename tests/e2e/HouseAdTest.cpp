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

namespace {

// A press and release of a key, a frame each.
std::string tapKey(const char* key) {
    return std::string("key down ") + key + "\nframes 1\nkey up " + key + "\nframes 1\n";
}

// On the main menu, from PLAY: down to RATE US, right to MORE GAMES, and Enter presses it.
const std::string kToMoreGames = tapKey("Down") + tapKey("Right") + tapKey("Return");

// The main menu with a full-screen house ad over it, its close button not yet shown.
const char* kAdOverMenu =
    "frames 2\npreview interstitial\nseconds 1\n"
    "expect active:AdScreen == true\nexpect active:AdClose == false\n";

std::vector<std::string> menuWithLocalServices(const TempDir& d) {
    return {"--local-services", "--scene", "MainMenu", "--data-dir", (d.path / "data").string()};
}

}  // namespace

// While a full-screen ad is up it alone takes the keys: the menu under it neither moves its
// focus, nor presses a button, nor quits, and a key held when the ad closes (the Escape that
// closed it) does nothing on the menu when it is let go. Afterwards the menu takes keys again.
TEST(HouseAds, AFullScreenAdTakesTheKeysAndGivesTheMenuBackUntouched) {
    TempDir d;
    auto r = runGame(std::string(kAdOverMenu) + kToMoreGames + tapKey("Escape") +
                         "expect url:count == 0\nexpect app.quit == false\n"
                         "expect active:AdScreen == true\n"
                         // Held through the close: neither repeats nor acts once the ad is gone.
                         "key down Down\nseconds 3\nexpect active:AdClose == true\n"
                         "key down Escape\nframes 1\nexpect active:AdScreen == false\n"
                         "seconds 1\nkey up Escape\nkey up Down\nframes 2\n"
                         "expect app.quit == false\n" +
                         kToMoreGames + "expect url:count == 1\n" + tapKey("Escape") +
                         "expect app.quit == true\n",
                     menuWithLocalServices(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
}

// The ad closes by its close button, by Enter or the pad's A on it, or by the back keys (Escape,
// the pad's B or Back), and only once it may close; none of them reaches the menu.
TEST(HouseAds, ClosesByItsButtonOrTheBackAndEnterKeysOnceItMay) {
    struct Case {
        const char* label;
        std::string press;
    } cases[] = {
        {"Escape", tapKey("Escape")},
        {"Enter", tapKey("Return")},
        {"pad A", "gamepad button 0 down\nframes 1\ngamepad button 0 up\nframes 1\n"},
        {"pad B", "gamepad button 1 down\nframes 1\ngamepad button 1 up\nframes 1\n"},
        {"pad Back", "gamepad button 6 down\nframes 1\ngamepad button 6 up\nframes 1\n"},
        {"click", "click AdClose\nframes 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir d;
        const std::string early = std::string(c.label) == "click" ? "" : c.press;
        auto r = runGame("gamepad connect\n" + std::string(kAdOverMenu) + early +
                             "expect active:AdScreen == true\nseconds 3\n"
                             "expect active:AdClose == true\n" +
                             c.press +
                             "expect active:AdScreen == false\nexpect app.quit == false\n"
                             "expect url:count == 0\nseconds 1\n"
                             // Nothing under it was pressed: no PLAY (its ad, the garage).
                             "expect active:AdScreen == false\n"
                             "expect active:MainMenuScreen == true\n",
                         menuWithLocalServices(d), d.path);
        EXPECT_EQ(r.status, 0) << r.err;
    }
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
