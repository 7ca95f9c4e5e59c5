// The end-of-run tally on a bare screen: labels, coin credit, best score, the count-up while
// time stands still, the button slides and the picture button.

#include "game/cameras/CameraScene.h"

#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundController.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/progress/ProgressKeys.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Builds an end-of-run screen that starts hidden, with the tally's labels, badge and buttons wired
// by hand. Showing the screen fills the labels and credits the coins within the activation itself,
// so tests read results without running a frame. To tally again, a test must hide the screen
// first.
class Tally : public ::testing::Test {
  protected:
    Tally() {
        s.host.beginBuild();
        sound = &SoundController::create(s.host);
        background = &s.host.createObject("BgSounds");
        sound->BgSoundsObj = background;
        screen = &s.host.createObject("gameEndMenu");
        // Hidden before the tally is added, so the frame at the end of the constructor does not
        // run a tally on unset figures.
        screen->setActive(false);
        tally = &screen->addComponent<EndScoreDisplayer>();
        tally->coinsText = &label("coinsText");
        tally->coinCashText = &label("coinCashText");
        tally->distancetext = &label("distancetext");
        tally->distanceCashText = &label("distanceCashText");
        tally->overTakesText = &label("overTakesText");
        tally->overTakeCashText = &label("overTakeCashText");
        tally->totalcash = &label("totalcash");
        tally->scoreText = &label("scoreText");
        tally->bestScoreText = &label("bestScoreText");
        badge = &s.host.createObject("NewSticker", screen);
        badge->setActive(false);
        tally->NewSticker = badge;
        buttons[0] = &button("Restart", {-200, 24});
        buttons[1] = &button("MainMenu", {0, 24});
        buttons[2] = &button("FbButton", {200, 24});
        tally->playAgainButton = buttons[0];
        tally->mainMenuButton = buttons[1];
        tally->FbButton = buttons[2];
        s.host.endBuild();
        s.frames(1);
    }
    // The run figures and the screenshot hook are class-wide and outlive the fixture. Clearing
    // them keeps one test's run out of the next, and the picture test relies on starting without a
    // hook.
    ~Tally() override {
        GamePlayController::collectedCoinsCounts = 0;
        GamePlayController::distanceTravelled = 0;
        GamePlayController::overTakes = 0;
        GamePlayController::score = 0;
        EndScoreDisplayer::saveScreenshot = nullptr;
    }

    // The name is also the key by which text() finds the label again, so the two must match.
    eng::Label& label(const char* name) {
        return s.host.createObject(name, screen).addComponent<eng::Label>();
    }
    eng::GameObject& button(const char* name, glm::vec2 at) {
        auto& o = s.host.createObject(name, screen);
        o.addComponent<eng::UiRect>().anchoredPosition = at;
        return o;
    }
    // Ends a run with these figures and shows the screen the way the director does.
    void show(int coins, int distance, int overtakes, int score) {
        // The figures must be in place before the screen is activated, because activation reads
        // them.
        GamePlayController::collectedCoinsCounts = coins;
        GamePlayController::distanceTravelled = distance;
        GamePlayController::overTakes = overtakes;
        GamePlayController::score = score;
        s.host.setTimeScale(0);
        screen->setActive(true);
    }
    std::string text(const char* name) const {
        return s.host.findAny(name)->getComponent<eng::Label>()->text;
    }
    glm::vec2 at(int i) const { return buttons[i]->getComponent<eng::UiRect>()->anchoredPosition; }
    // The default of -1 tells a key that was never written from a stored zero.
    int stored(std::string_view key) const { return s.store.getInt(key, -1); }

    CameraScene s;
    SoundController* sound = nullptr;
    eng::GameObject* background = nullptr;
    eng::GameObject* screen = nullptr;
    eng::GameObject* badge = nullptr;
    eng::GameObject* buttons[3] = {};
    EndScoreDisplayer* tally = nullptr;
};

TEST_F(Tally, FillsTheLabelsAndCreditsTheRunsCoinsOnce) {
    struct Case {
        int coins, distance, overtakes;
        std::vector<std::string> labels;  // coins, coin cash, distance, distance cash,
                                          // overtakes, overtake cash, total
        int total;
    };
    // Coins and distance pay a tenth, rounded down, and an overtake pays 20. For the first row
    // that is 25 / 10 = 2, 1234 / 10 = 123 and 3 * 20 = 60, together 185. Kilometres are cut, not
    // rounded, to two decimals, and trailing zeros are dropped: 1234 gives 1.23km and 3000 gives
    // 3km.
    const Case cases[] = {
        {25, 1234, 3, {"25", "2", "1.23km", "123", "3", "60", "185"}, 185},
        {9, 95, 0, {"9", "0", "0.09km", "9", "0", "0", "9"}, 9},  // 0.095 in single precision
        {0, 0, 0, {"0", "0", "0km", "0", "0", "0", "0"}, 0},
        {10, 3000, 7, {"10", "1", "3km", "300", "7", "140", "441"}, 441},
    };
    for (const auto& c : cases) {
        screen->setActive(false);
        s.store.setInt(keys::kTotalCoins, 1000);
        // The previous case switched these sounds off, so they must be on again for the check
        // below to mean anything.
        background->setActive(true);
        show(c.coins, c.distance, c.overtakes, 10);
        const char* names[] = {"coinsText",        "coinCashText",  "distancetext",
                               "distanceCashText", "overTakesText", "overTakeCashText",
                               "totalcash"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(text(names[i]), c.labels[static_cast<std::size_t>(i)]) << names[i];
        EXPECT_EQ(tally->totalCash, c.total);
        EXPECT_EQ(text("scoreText"), "10");
        EXPECT_EQ(stored(keys::kTotalCoins), 1000 + c.total);
        EXPECT_FALSE(background->activeSelf()) << "the background sounds stop";

        // The count-up credits nothing more.
        tally->startDistanceCount();
        // Long enough for the distance and overtake counts to finish, so a credit made at the end
        // of either would show in the wallet.
        s.run(2.5);
        EXPECT_EQ(stored(keys::kTotalCoins), 1000 + c.total);
    }
}

// Run figures are class-wide values a script can set to anything: negative figures once made
// the tally credit a negative sum (the wallet went to -110000099), and large ones overflowed.
// A figure below zero earns nothing, a credit saturates, and the wallet never goes below zero.
TEST_F(Tally, NoFiguresMakeTheCreditNegativeOrTheWalletGoBelowZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int coins, distance, overtakes;
        int before;
        std::vector<std::string> cash;  // coin cash, distance cash, overtake cash, total
        int total, after;
    };
    // In the second row the negative coins count as zero instead of eating into the 50 earned by
    // distance. In the fourth, 200000000 * 20 is 4000000000, which saturates at the largest int,
    // and adding the 7 already in the wallet saturates too. In the last, -500 + 32 is still
    // negative, so the wallet ends at 0.
    const Case cases[] = {
        {-99, -1000000000, -5, 1000, {"0", "0", "0", "0"}, 0, 1000},
        {-1000, 500, 0, 1000, {"0", "50", "0", "50"}, 50, 1050},
        {kMax, kMax, kMax, 0, {"214748364", "214748364", "2147483647", "2147483647"}, kMax, kMax},
        {0, 0, 200000000, 7, {"0", "0", "2147483647", "2147483647"}, kMax, kMax},
        {20, 100, 1, -500, {"2", "10", "20", "32"}, 32, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        screen->setActive(false);
        s.store.setInt(keys::kTotalCoins, c.before);
        show(c.coins, c.distance, c.overtakes, 10);
        const char* names[] = {"coinCashText", "distanceCashText", "overTakeCashText", "totalcash"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(text(names[i]), c.cash[static_cast<std::size_t>(i)]) << names[i];
        EXPECT_EQ(tally->totalCash, c.total);
        EXPECT_EQ(stored(keys::kTotalCoins), c.after);
    }
}

TEST_F(Tally, ShowsTheBadgeAndStoresTheScoreOnlyWhenItBeatsTheBest) {
    struct Case {
        int best, score;
        bool badge;
        int storedBest;
    };
    // A best of -1 stands for no stored key, which the tally treats as 0, so a first score of 0
    // earns no badge. An equal score, 500 against 500, does not beat the best either.
    const Case cases[] = {
        {500, 500, false, 500}, {500, 501, true, 501}, {-1, 0, false, 0}, {0, 7, true, 7}};
    for (const auto& c : cases) {
        screen->setActive(false);
        // Without this the badge shown by the 501 case would still be on in the next case, which
        // expects none.
        badge->setActive(false);
        if (c.best < 0) {
            s.store.deleteKey(keys::kBestScore);
        } else {
            s.store.setInt(keys::kBestScore, c.best);
        }
        show(0, 0, 0, c.score);
        EXPECT_EQ(badge->activeSelf(), c.badge) << c.best << " vs " << c.score;
        // Read with a default of 0 rather than through stored(), whose -1 would fail the case
        // where no best was ever saved.
        EXPECT_EQ(s.store.getInt(keys::kBestScore, 0), c.storedBest);
        EXPECT_EQ(text("bestScoreText"), std::to_string(c.storedBest));
    }
}

TEST_F(Tally, CountsUpWhileTimeStandsStillThenSlidesTheButtonsIn) {
    // With the automatic count and buttons set, the whole sequence runs from show() alone, and the
    // times below are measured from there.
    tally->autoCountDelay = 0.25f;
    tally->autoShowButtons = true;
    show(25, 1234, 3, 40);
    EXPECT_EQ(text("distancetext"), "1.23km");
    // Its resting place is x = 200, so the waiting position is 200 + 40 = 240. The label above
    // still reads in kilometres because the count has not begun.
    EXPECT_EQ(at(2), glm::vec2(240, 24)) << "the third button waits 40 to the right";
    EXPECT_EQ(at(0), glm::vec2(-200, 24));

    s.run(0.25 + 0.5);  // halfway through the distance count (eased in and out)
    // The host clock is stopped throughout, so progress here shows that the count does not depend
    // on scaled time.
    ASSERT_EQ(s.host.timeScale(), 0.0f);
    const std::string half = text("distancetext");
    ASSERT_EQ(half.back(), 'm');
    // Half of 1234 is 617. The number parser stops at the first character that is not part of an
    // integer, so a label still reading 1.23km would give 1 and fail.
    EXPECT_NEAR(std::stoi(half), 617, 120) << half;
    // Now 1.35 seconds in, past the end of the distance count at about 1.25, so the label must
    // hold the exact final figure.
    s.run(0.6);
    EXPECT_EQ(text("distancetext"), "1234m");
    s.run(1.0);
    EXPECT_EQ(text("overTakesText"), "100 x3");
    // Now 2.95 seconds in: the counts are over and the third button has left its waiting place but
    // not arrived. The run after this gives it time to settle.
    s.run(0.6);
    EXPECT_NE(at(2), glm::vec2(200, 24)) << "the third button is still on its way";
    s.run(1.5);
    const glm::vec2 rest[] = {{-200, 24}, {0, 24}, {200, 24}};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(at(i) - rest[i]), 0.0f, 1e-3f) << i;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 6.5 gives 6. Rounding halves up
// would give 3 and 7 for the first and last.
TEST_F(Tally, CountStepsRoundHalvesToEven) {
    show(0, 0, 0, 0);
    const std::pair<float, const char*> distances[] = {
        {2.5f, "2m"}, {3.5f, "4m"}, {617.4f, "617m"}};
    for (auto [v, expected] : distances) {
        tally->changeDistanceText(v);
        EXPECT_EQ(text("distancetext"), expected);
    }
    tally->changeOverTakeText(6.5f);
    EXPECT_EQ(text("overTakesText"), "100 x6");
}

TEST_F(Tally, PictureButtonSavesToThePicturesFolderThroughTheHook) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is deliberately not created here, since the tally has to make it.
    const fs::path folder =
        fs::temp_directory_path() / ("hw-pictures-" + std::to_string(::getpid()));
    ::setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    show(0, 0, 0, 0);

    tally->saveRunPicture();  // no window: only a log line
    EXPECT_TRUE(tally->lastPicture.empty());

    std::vector<std::string> asked;
    // The hook records the path and reports success without writing a file, so the remembered
    // picture rests on the returned value alone. It holds a reference to the local list, so it
    // must not be called after this test ends.
    EndScoreDisplayer::saveScreenshot = [&](const std::string& path) {
        asked.push_back(path);
        return true;
    };
    tally->saveRunPicture();
    // Stops the test if nothing was asked for, since the lines below index the first entry.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(fs::path(asked[0]).parent_path(), folder);
    EXPECT_EQ(fs::path(asked[0]).extension(), ".png");
    EXPECT_TRUE(fs::is_directory(folder)) << "made when missing";
    EXPECT_EQ(tally->lastPicture, asked[0]);

    EndScoreDisplayer::saveScreenshot = [](const std::string&) { return false; };
    // The path from the successful save is still there, so it is cleared to make sure that
    // anything found afterwards came from the failed one.
    tally->lastPicture.clear();
    tally->saveRunPicture();
    EXPECT_TRUE(tally->lastPicture.empty()) << "a failed write is not reported as saved";
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace game::test
