// The game's name where a player meets it, and the progress of players of the build that still
// had the former name: the default data folder takes over the former one once, and an explicit
// --data-dir leaves it alone.
#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::runGame;
using e2e::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(GameName, TheTitlesAndTheHelpNameTarmacComet) {
    struct Case {
        const char* scene;
        const char* before;  // script lines that put the object on screen (the consent dialog
                             // is the player's own, local services; house ads never name the
                             // game, see HouseAdTest)
        const char* object;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"boot", "", "LogoTitle", "TARMAC COMET"},
        {"logoSplash", "", "LogoTitle", "TARMAC COMET"},
        {"MainMenu", "", "MenuTitle", "TARMAC COMET"},
        {"sandbox", "preview consent\n", "ConsentQuestion",
         "Tarmac Comet shows ads. May our ads use your data to be more relevant to you?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.object);
        TempDir d;
        auto r = runGame(
            std::string(c.before) + "frames 2\nget text:" + c.object + "\n",
            {"--local-services", "--scene", c.scene, "--data-dir", (d.path / "data").string()},
            d.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string("text:") + c.object + "=" + c.text + "\n");
    }
    TempDir d;
    auto help = runGame("", {"--help"}, d.path);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("Tarmac Comet"));
    EXPECT_THAT(help.out, Not(HasSubstr("Highway")));
}

// Points XDG_DATA_HOME at a scratch folder for the game processes a test starts.
class FormerDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* v = std::getenv("XDG_DATA_HOME");
        saved = v ? std::optional<std::string>(v) : std::nullopt;
        setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        former = dataHome() / "highway-rider";
        current = dataHome() / "tarmac-comet";
    }
    void TearDown() override {
        if (saved) {
            setenv("XDG_DATA_HOME", saved->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    fs::path dataHome() const { return scratch.path / "share"; }

    // A player's progress as the game saved it under its former name, and a damaged file it kept.
    void playedUnderTheFormerName() {
        auto r = runGame("store TotalCoins int 4321\nstore BestScore int 876\n",
                         {"--data-dir", former.string()}, scratch.path);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(fs::exists(former / "settings.db"));
        std::ofstream(former / "settings.db.damaged-20240101-120000") << "kept";
    }

    TempDir scratch;
    std::optional<std::string> saved;
    fs::path former, current;
};

constexpr const char* kReadProgress = "get store:TotalCoins\nget store:BestScore\n";
constexpr const char* kProgress = "store:TotalCoins=4321\nstore:BestScore=876\n";

TEST_F(FormerDataFolder, MovesToTheNewNameOnceAndTheProgressIsThere) {
    playedUnderTheFormerName();
    auto first = runGame(kReadProgress, {}, scratch.path);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, kProgress);
    EXPECT_THAT(first.err, HasSubstr("moved the saved progress from " + former.string() + " to " +
                                     current.string()));
    EXPECT_FALSE(fs::exists(former));
    EXPECT_TRUE(fs::exists(current / "settings.db"));
    EXPECT_TRUE(fs::exists(current / "settings.db.damaged-20240101-120000"));

    auto second = runGame(kReadProgress, {}, scratch.path);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, kProgress);
    EXPECT_THAT(second.err, Not(HasSubstr("moved")));
}

TEST_F(FormerDataFolder, AnExplicitDataFolderLeavesTheFormerOneAlone) {
    playedUnderTheFormerName();
    auto r = runGame(kReadProgress, {"--data-dir", (scratch.path / "mine").string()}, scratch.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "store:TotalCoins=absent\nstore:BestScore=absent\n");
    EXPECT_TRUE(fs::exists(former / "settings.db"));
    EXPECT_FALSE(fs::exists(current));
}

}  // namespace
