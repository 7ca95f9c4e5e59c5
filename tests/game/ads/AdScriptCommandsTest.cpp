// The script commands set the scripted services' answers and finish the ad on screen; bad
// arguments throw.

#include "AdsTestSupport.h"

#include "engine/services/HouseAdNetwork.h"
#include "game/ads/AdScriptCommands.h"

#include <map>
#include <stdexcept>

using namespace game;
using namespace game::test;
using Answer = eng::ScriptedAdNetwork::Answer;

namespace {

// Collects the commands in a map in place of a script engine, so each test can call them by name
// against the scripted services that AdsTest provides.
struct Commands : AdsTest {
    std::map<std::string, AdScriptCommand> commands;
    // This body runs straight after the AdsTest constructor and before SetUp, so services must
    // already exist by then.
    Commands() {
        addAdScriptCommands(
            [this](std::string name, AdScriptCommand c) { commands[name] = std::move(c); },
            *services);
    }
    // An unregistered name makes at() throw std::out_of_range, which is not a std::runtime_error.
    // A misspelt name therefore cannot pass as a rejected argument in the tests below.
    void say(const std::string& name, std::vector<std::string> args) { commands.at(name)(args); }
};

}  // namespace

TEST_F(Commands, RegistersEveryCommand) {
    for (const char* name : {"ads", "remote", "update", "consent", "net", "ad"})
        EXPECT_TRUE(commands.contains(name)) << name;
}

TEST_F(Commands, SetTheScriptedAnswers) {
    say("ads", {"nofill"});
    EXPECT_EQ(net->answer, Answer::NoFill);
    say("ads", {"fill", "3"});
    EXPECT_EQ(net->answer, Answer::Fill);
    // The optional second argument of fill is the delay before the network answers.
    EXPECT_DOUBLE_EQ(net->delay, 3);
    say("ads", {"never"});
    // Here never silences the network's initialisation, not its loads, so the flag to check is
    // initAnswers.
    EXPECT_FALSE(net->initAnswers);
    say("ads", {"offline"});
    EXPECT_EQ(net->answer, Answer::Offline);
    say("update", {"available"});
    EXPECT_EQ(update->answer, eng::ScriptedUpdateService::Answer::Available);
    say("net", {"offline"});
    EXPECT_FALSE(reach->isOnline);
    say("net", {"online"});
    EXPECT_TRUE(reach->isOnline);
    auto* consent = services->scripted().consent;
    say("consent", {"notrequired"});
    EXPECT_EQ(consent->status(), eng::ConsentStatus::NotRequired);
    say("consent", {"error"});
    // The error is a flag beside the status. The next status command has to clear it, as the check
    // after obtained shows.
    EXPECT_TRUE(consent->infoError);
    say("consent", {"obtained"});
    EXPECT_FALSE(consent->infoError);
    EXPECT_EQ(consent->status(), eng::ConsentStatus::Obtained);
}

TEST_F(Commands, RemoteValueReachesARunningManager) {
    // The manager is started first, so the values must reach it while it is running and not
    // through its start-up fetch.
    auto& m = readyManager();
    say("remote", {"IntPerSession", "0"});
    say("remote", {"InterstitialSkip", "true"});
    // The remote key IntPerSession feeds InterstitialPerSession, and the text 0 arrives as a
    // number.
    EXPECT_EQ(m.InterstitialPerSession, 0);
    EXPECT_TRUE(m.InterstitialSkip);
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    // With the cap at 0 and skipping on, the request is answered inside the call and no load is
    // made.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net->loads(eng::AdFormat::Interstitial), 0);
}

TEST_F(Commands, FinishTheAdOnScreen) {
    auto& m = readyManager();
    int rewarded = 0, failed = 0;
    // The failure callback is the first argument and the reward callback the second.
    m.ShowRewarded([&] { ++failed; }, [&] { ++rewarded; });
    say("ad", {"reward"});
    EXPECT_EQ(rewarded, 1);
    m.ShowRewarded([&] { ++failed; }, [&] { ++rewarded; });
    // Closing without a reward counts as a failure. That failed is exactly 1 also shows that the
    // rewarded ad before it did not report one.
    say("ad", {"close"});
    EXPECT_EQ(failed, 1);
    EXPECT_THROW(say("ad", {"close"}), std::runtime_error) << "nothing on screen";
}

TEST_F(Commands, RejectBadArguments) {
    // Covers missing arguments, unknown words, text that is not a number, a negative delay, one
    // argument too many, and nan, which a number parser may accept but a cap cannot use.
    const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
        {"ads", {}},
        {"ads", {"sometimes"}},
        {"ads", {"fill", "soon"}},
        {"ads", {"fill", "-1"}},
        {"ads", {"fill", "1", "2"}},
        {"remote", {"IntPerSession"}},
        {"remote", {"IntPerSession", "lots"}},
        {"remote", {"IntPerSession", "nan"}},
        {"update", {"maybe"}},
        {"consent", {}},
        {"consent", {"perhaps"}},
        {"net", {"sideways"}},
        {"ad", {"skip"}},
    };
    for (const auto& [name, args] : bad)
        EXPECT_THROW(say(name, args), std::runtime_error) << name;
    EXPECT_EQ(net->answer, Answer::Fill) << "a rejected command changes nothing";
}

// A plain test rather than an AdsTest, because that fixture brings scripted services and this one
// needs the local kind.
TEST(CommandsOnLocalServices, OnlyAdWorksAndFinishesHouseAds) {
    eng::FrameHost host{2};
    auto store = eng::SettingsStore::inMemory();
    // The empty options leave scripted mode off.
    auto services = eng::createServices(host, store, "/nonexistent/hw-data", {});
    std::map<std::string, AdScriptCommand> commands;
    addAdScriptCommands([&](std::string n, AdScriptCommand c) { commands[n] = std::move(c); },
                        *services);
    // The command is registered even here; it is the call that throws. Commands that steer
    // scripted services have nothing to act on.
    EXPECT_THROW(commands.at("ads")({"fill"}), std::runtime_error);
    EXPECT_THROW(commands.at("net")({"offline"}), std::runtime_error);

    auto* house = services->houseAds();
    std::shared_ptr<eng::FullScreenAd> ad;
    house->load(eng::AdFormat::Interstitial, "house/interstitial",
                {[&](std::shared_ptr<eng::FullScreenAd> a) { ad = std::move(a); },
                 [](const std::string&) { ADD_FAILURE(); }});
    // The house ad does not arrive within load() itself, so four frames of 0.25 give it one
    // second.
    for (int i = 0; i < 4; ++i)
        host.runFrame(0.25);
    ASSERT_TRUE(ad);
    int closed = 0;
    // Only the second callback, the one for closing, is of interest; the others are left empty.
    ad->show({nullptr, [&] { ++closed; }, nullptr, nullptr});
    commands.at("ad")({"close"});
    EXPECT_EQ(closed, 1);
    // Closing through the command must also take the house ad's screen away, not just tell the
    // caller.
    EXPECT_FALSE(house->screen());
}
