// The leaderboard: one sign-in per program run in the menu scene, the reported fame rounded
// half to even, the fame kept equal to the best score, and the menu's button and top scores.

#include "content/menu/MenuSceneContext.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/menus/LeaderBoardCounter.h"
#include "game/ride/GamePlayController.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace game {
namespace {

// A power of two, so frame times add up exactly in binary floating point.
constexpr double kFrame = 1.0 / 64.0;

// Sets up the store, input and game services for one test and takes them down again. By default
// the services are scripted, so a test can decide whether sign-in succeeds; with false the
// player's local services are used instead.
class Board {
  public:
    eng::FrameHost host;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    std::unique_ptr<eng::Services> services;

    explicit Board(bool scripted = true) {
        // auth is static and outlives a scene, so a value left by an earlier test would suppress
        // the sign-in that this one expects. The destructor clears it again for whichever test
        // follows.
        LeaderBoardCounter::auth = false;
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-data", {.scripted = scripted});
        // Set before the services are installed, so the scene code finds the board's id from the
        // start.
        services->config.leaderboardId = "fame";
        eng::Services::install(services.get());
    }
    ~Board() {
        // The scene goes first, while the services, store and input its components may use are
        // still in place. The installed pointer is then cleared before the services are destroyed,
        // so it never points at a dead object.
        host.unloadScene();
        eng::Services::install(nullptr);
        services.reset();
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        LeaderBoardCounter::auth = false;
        GamePlayController::score = 0;
    }
    // Only for a Board built with scripted services; a local one is reached through
    // services->games().
    eng::ScriptedGameServices& games() { return *services->scripted().games; }

    // Loads a scene holding a leaderboard counter.
    LeaderBoardCounter& enter(const char* name, int index) {
        // Drops the previous scene, so a counter returned by an earlier call must not be used
        // after this point.
        host.unloadScene();
        host.beginBuild();
        auto& counter = host.createObject("LeaderBoard").addComponent<LeaderBoardCounter>();
        host.endBuild();
        host.sceneLoaded(name, index);
        // Gives the sign-in a few frames to finish, since callers check its outcome as soon as
        // enter() returns.
        frames(3);
        return counter;
    }
    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
};

TEST(LeaderBoard, SignsInOncePerRunInTheMenuScene) {
    Board b;
    b.games().signInSucceeds = false;
    b.enter("highWayGameplay", 2);
    // The visit to another scene must also leave the single attempt unspent, because the menu
    // scene below still relies on it.
    EXPECT_FALSE(LeaderBoardCounter::auth) << "only the scene with build index 1 signs in";

    auto& first = b.enter("MainMenu", 1);
    // auth records that an attempt was made, not that it succeeded: it is true here although
    // nobody is signed in.
    EXPECT_TRUE(LeaderBoardCounter::auth);
    EXPECT_FALSE(first.mleaderBoard.has_value()) << "the attempt failed";
    EXPECT_FALSE(b.games().signedIn());

    // Back in the menu, now that sign-in would work: no second attempt in this run.
    b.games().signInSucceeds = true;
    auto& second = b.enter("MainMenu", 1);
    EXPECT_FALSE(b.games().signedIn());
    EXPECT_FALSE(second.mleaderBoard.has_value());
}

TEST(LeaderBoard, SignedInCounterCarriesTheLeaderboard) {
    Board b;
    auto& counter = b.enter("MainMenu", 1);
    EXPECT_TRUE(b.games().signedIn());
    ASSERT_TRUE(counter.mleaderBoard.has_value());
    EXPECT_EQ(counter.mleaderBoard->id, "fame");
}

// One stored fame and the score it should be reported as. An empty stored value means the key is
// never written, which reports 0.
struct Fame {
    const char* name;
    std::optional<float> stored;
    int reported;
};

class ReportedFame : public testing::TestWithParam<Fame> {};

TEST_P(ReportedFame, IsRoundedHalfToEven) {
    Board b;
    auto& counter = b.enter("MainMenu", 1);
    // Written after the sign-in, so the submission has to read the stored fame when it is invoked
    // and not when the scene loads.
    if (GetParam().stored) b.store.setFloat("DriverFame", *GetParam().stored);
    counter.invoke("SubmitleaderBoardScore");
    EXPECT_EQ(counter.score, GetParam().reported);
    const auto rows = b.games().leaderboard("fame");
    // A missing or negative fame is still submitted: 0 and -2 each produce a row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, GetParam().reported);
}

// The last argument names each case after its own label. GoogleTest accepts only letters, digits
// and underscores in such names and needs them to be unique, which is why the values are spelled
// out as words.
INSTANTIATE_TEST_SUITE_P(
    Values, ReportedFame,
    testing::Values(Fame{"TwelveAndAHalf", 12.5f, 12}, Fame{"ThirteenAndAHalf", 13.5f, 14},
                    Fame{"Absent", std::nullopt, 0}, Fame{"TwoAndAHalf", 2.5f, 2},
                    Fame{"MinusTwoAndAHalf", -2.5f, -2}, Fame{"JustOverAHalf", 12.51f, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderBoard, ShowOpensTheServicesView) {
    Board b;
    auto& counter = b.enter("MainMenu", 1);
    counter.invoke("ShowLeaderBoard");
    EXPECT_EQ(b.games().shownLeaderboard, "fame");
}

TEST(LeaderBoard, FameFollowsTheBestScoreTheTallyKeeps) {
    Board b;
    b.host.beginBuild();
    auto& tally = b.host.createObject("gameEndMenu").addComponent<EndScoreDisplayer>();
    b.host.endBuild();
    b.frames(1);
    GamePlayController::score = 250;
    tally.BestDistance();
    EXPECT_EQ(b.store.getInt("BestScore", 0), 250);
    // The default of -1 tells a missing key apart from a stored fame of 0.
    EXPECT_FLOAT_EQ(b.store.getFloat("DriverFame", -1.0f), 250.0f);
    // A score below the best must leave the fame alone: 120 after 250 keeps 250.
    GamePlayController::score = 120;
    tally.BestDistance();
    EXPECT_FLOAT_EQ(b.store.getFloat("DriverFame", -1.0f), 250.0f) << "not a new best";
}

// The menu's leaderboard button on the player's own (local) game services: the best score is
// reported and the top-scores panel lists it once, however often the button is pressed.
TEST(LeaderBoard, MenuButtonReportsAndListsTheBestScore) {
    Board b(false);
    // The name and fame are stored before the scene is built, so they are in place when the menu
    // signs in and when the button reports the score.
    b.store.setString(eng::LocalGameServices::kNameKey, "Ana");
    b.store.setFloat("DriverFame", 4321.0f);
    b.host.beginBuild();
    auto& canvas = b.host.createObject("MenuCanvas");
    canvas.addComponent<eng::Canvas>();
    canvas.addComponent<eng::UiRect>();
    auto& mainMenu = b.host.createObject("MainMenuScreen", &canvas);
    mainMenu.addComponent<eng::UiRect>().stretch();
    content::menu::MenuSceneContext ctx{b.host};
    // The canvas and main menu have to be filled in before buildMenuExtras receives the context.
    ctx.canvas = &canvas;
    ctx.mainMenu = &mainMenu;
    content::menu::buildMenuExtras(ctx);
    b.host.endBuild();
    b.host.sceneLoaded("MainMenu", 1);
    b.frames(32);  // signed in by now
    ASSERT_TRUE(b.services->games().signedIn());

    auto* panel = b.host.findAny("LeaderboardPanel");
    auto* open = b.host.findAny("LeaderboardButton");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // The second press reports the same 4321 again and opens a panel that is already filled, so a
    // duplicate would show up in the rows checked below.
    for (int i = 0; i < 2; ++i) {
        open->getComponent<eng::Button>()->press();
        b.frames(32);
    }
    EXPECT_TRUE(panel->activeSelf());
    const auto rows = b.services->games().leaderboard("fame");
    ASSERT_EQ(rows.size(), 1u) << "the same best reported twice is one row";
    EXPECT_EQ(rows[0].player, "Ana");
    EXPECT_EQ(rows[0].score, 4321);
    EXPECT_EQ(b.services->localGames()->shownLeaderboard(), "fame");

    std::string listed;
    panel->forEachInTree([&](eng::GameObject& o) {
        // Joins the texts of all non-empty labels in tree order with "|" after each. Rank with
        // name and score are separate labels, so the first row reads "1.  Ana|4321|".
        if (auto* l = o.getComponent<eng::Label>(); l && !l->text.empty()) listed += l->text + "|";
    });
    EXPECT_NE(listed.find("1.  Ana|4321|"), std::string::npos) << listed;

    b.host.findAny("CloseLeaderboard")->getComponent<eng::Button>()->press();
    b.frames(1);
    EXPECT_FALSE(panel->activeSelf());
    // Closing has to clear the service's record of the shown board as well as hide the panel.
    EXPECT_FALSE(b.services->localGames()->shownLeaderboard().has_value());
}

}  // namespace
}  // namespace game
