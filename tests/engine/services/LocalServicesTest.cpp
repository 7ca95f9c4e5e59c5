// The local consent dialog and game services keep their state in the settings store, and the
// factory puts the right services together.

#include "ServicesTestSupport.h"

#include "engine/core/Current.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"

using namespace eng;
using namespace eng::test;

namespace {

// Exercises the consent dialog, the local game services and the service factory against a settings
// store. The persistence tests open a store on dbFile in an inner scope, change state through a
// service, let both go, and then build a new pair over the same file to see what was kept. Tests
// that need no second opening use an in-memory store. Requests answer on the service clock, so
// frames are run before their results are checked.
struct LocalServices : ServiceTest {
    ScratchDir dir;
    // Initialised from `dir`, so it has to be declared after it.
    std::filesystem::path dbFile = dir.path() / "settings.db";
};

}  // namespace

TEST_F(LocalServices, ConsentIsAskedOnceAndRemembered) {
    {
        // The scope ends the first service and store before the file is opened again, so the
        // second half can only know what was written to it.
        SettingsStore store(dbFile);
        DialogConsentService consent(clock, store);
        EXPECT_EQ(consent.status(), ConsentStatus::Unknown);
        std::vector<std::string> steps;
        // Each step starts inside the answer to the one before it, and `steps` records how far the
        // chain has come.
        consent.requestInfoUpdate([&](std::optional<std::string> error) {
            EXPECT_FALSE(error);
            steps.push_back("info");
            ASSERT_TRUE(consent.formAvailable());
            consent.loadForm([&](std::optional<std::string> loadError) {
                EXPECT_FALSE(loadError);
                steps.push_back("loaded");
                consent.showForm([&](std::optional<std::string> showError) {
                    EXPECT_FALSE(showError);
                    steps.push_back("dismissed");
                });
            });
        });
        run(1);
        // Being asked does not settle anything: the status stays Required, and "dismissed" is
        // missing until an answer is given.
        EXPECT_EQ(consent.status(), ConsentStatus::Required);
        ASSERT_TRUE(consent.pendingQuestion());
        EXPECT_EQ(steps, (std::vector<std::string>{"info", "loaded"}));
        run(5);
        EXPECT_TRUE(consent.pendingQuestion()) << "the dialog waits for the player";
        // answer() runs the dismissal callback before it returns; no frame passes before `steps`
        // is checked.
        EXPECT_TRUE(consent.answer(false));
        EXPECT_FALSE(consent.answer(true)) << "one answer per question";
        EXPECT_EQ(steps.back(), "dismissed");
        // Obtained means that the question was answered, not that the player agreed: the answer
        // here was false.
        EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
        EXPECT_FALSE(consent.pendingQuestion());
    }
    SettingsStore again(dbFile);
    DialogConsentService consent(clock, again);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
    // The fallback of -1 tells a stored refusal, 0, from a key that was never written.
    EXPECT_EQ(again.getInt(DialogConsentService::kPersonalisedKey, -1), 0);
    int answers = 0;
    // A remembered answer still gets its callback, but the update must not set the status back to
    // Required.
    consent.requestInfoUpdate([&](std::optional<std::string>) { ++answers; });
    run(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
}

// Showing without loading must report an error through the callback, not keep silent, and must not
// put a question before the player.
TEST_F(LocalServices, ShowingAnUnloadedFormFails) {
    auto store = SettingsStore::inMemory();
    DialogConsentService consent(clock, store);
    std::optional<std::string> result;
    int answers = 0;
    consent.showForm([&](std::optional<std::string> e) {
        ++answers;
        result = e;
    });
    run(1);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(consent.pendingQuestion());
}

TEST_F(LocalServices, LeaderboardKeepsTheBestScoresInTheStore) {
    {
        SettingsStore store(dbFile);
        store.setString(LocalGameServices::kNameKey, "Ana");
        LocalGameServices games(clock, store);
        std::vector<bool> answers;
        // Before sign-in a report is answered with false instead of being left without an answer.
        games.reportScore("board", 5, [&](bool ok) { answers.push_back(ok); });
        run(1);
        EXPECT_EQ(answers, std::vector<bool>{false}) << "nobody signed in yet";
        games.signIn([&](bool ok) { answers.push_back(ok); });
        run(1);
        EXPECT_TRUE(games.signedIn());
        EXPECT_EQ(games.profile().name, "Ana");
        // Scores 10 to 120 arrive in rising order, more than are kept. The rows from 120 down to
        // 30 make ten, so 10 and 20 have dropped out.
        for (int score = 1; score <= 12; ++score)
            games.reportScore("board", score * 10, [&](bool ok) { answers.push_back(ok); });
        run(1);
        // One refused report, one sign-in and twelve scores make 14 answers; a score that later
        // drops off the board is answered as well.
        EXPECT_EQ(answers.size(), 14u);
        games.showLeaderboard("board");
        EXPECT_EQ(games.shownLeaderboard(), "board");
    }
    SettingsStore again(dbFile);
    LocalGameServices games(clock, again);
    // Reading the board needs no sign-in: this new instance has not signed in.
    auto rows = games.leaderboard("board");
    ASSERT_EQ(rows.size(), LocalGameServices::kRowsKept);
    EXPECT_EQ(rows.front().score, 120);
    EXPECT_EQ(rows.back().score, 30);
    EXPECT_EQ(rows.front().player, "Ana");
    EXPECT_TRUE(games.leaderboard("other").empty());
}

TEST_F(LocalServices, FactoryMakesLocalOrScriptedServices) {
    auto store = SettingsStore::inMemory();
    dir.write(ServiceConfig::kFileName, R"({"leaderboardId": "from-file"})");

    auto local = createServices(host, store, dir.path(), {.offline = true});
    EXPECT_NE(local->houseAds(), nullptr);
    EXPECT_NE(local->dialogConsent(), nullptr);
    EXPECT_EQ(local->scripted().ads, nullptr);
    EXPECT_FALSE(local->reachability().online()) << "--offline";
    EXPECT_EQ(local->config.leaderboardId, "from-file");
    EXPECT_TRUE(local->platform.devicePlatform) << "the desktop build counts as the device";
    // A dp is 1/160 inch, so 800 pixels at 320 per inch are 400 dp, the width expected of the
    // full-width banner below.
    local->setScreen(800, 600, 320);
    EXPECT_EQ(local->platform.screenHeight, 600);
    auto banner = local->ads().createBanner("b", {BannerSize::kFullWidth, 50}, 0, 0);
    banner->load({});
    // Gives the load time to finish before the banner is shown.
    run(1);
    banner->show();
    ASSERT_EQ(local->houseAds()->banners().size(), 1u);
    EXPECT_EQ(local->houseAds()->banners()[0].width, 400) << "the screen's width in dp";

    auto scripted = createServices(host, store, dir.path(),
                                   {.offline = false, .editor = true, .scripted = true});
    ASSERT_NE(scripted->scripted().ads, nullptr);
    // The scripted pointer and the general interface lead to the same object, so what a test sets
    // on one is seen through the other at once, as with isOnline below.
    EXPECT_EQ(&scripted->ads(), scripted->scripted().ads);
    EXPECT_EQ(scripted->houseAds(), nullptr);
    EXPECT_TRUE(scripted->platform.editor);
    EXPECT_FALSE(scripted->platform.devicePlatform) << "the editor is not the device";
    EXPECT_TRUE(scripted->reachability().online());
    scripted->scripted().reachability->isOnline = false;
    EXPECT_FALSE(scripted->reachability().online());

    Services::install(scripted.get());
    EXPECT_EQ(current<Services>(), scripted.get());
    // Destroying the installed set must also clear the current pointer, or later callers would
    // reach a dead object.
    scripted.reset();
    EXPECT_EQ(current<Services>(), nullptr) << "a destroyed set is no longer current";
}
