// The ad manager's flows against the scripted services: remote caps, the one callback of every
// interstitial and rewarded request, the app-open phase, the update step and banners.

#include "AdsTestSupport.h"

using namespace game;
using namespace game::test;
using eng::AdFormat;
using Answer = eng::ScriptedAdNetwork::Answer;

// ------------------------------------------------------------------ remote caps

namespace {

// One remote configuration and the caps the manager should end up with.
struct CapCase {
    const char* name;
    // Values are floating point, while the caps are integers and the skip switch is a bool; the
    // cases below pin down that conversion.
    eng::RemoteConfig::Values remote;
    eng::ScriptedRemoteConfig::Answer answer;
    int banner, interstitial, rewarded;
    bool skip;
};

// Gives each case its own AdsTest scene, so no manager or cap carries over from one case to the
// next.
class RemoteCaps : public AdsTest, public ::testing::WithParamInterface<CapCase> {};

}  // namespace

TEST_P(RemoteCaps, ComeFromTheRemoteNumbers) {
    const auto& c = GetParam();
    // The script has to be complete before makeManager(), because the manager fetches as it is
    // created: fetchCalls is already 1 before any frame has run.
    remote->remote = c.remote;
    remote->answer = c.answer;
    remote->delay = 2;
    auto& m = makeManager();
    EXPECT_EQ(remote->fetchCalls, 1);
    EXPECT_EQ(m.InterstitialPerSession, 100) << "the constructor values hold until the answer";
    // A quarter of a second past the 2 second delay, so an answer that is going to come has come.
    run(2.25);
    EXPECT_EQ(m.BannerPerSession, c.banner);
    EXPECT_EQ(m.InterstitialPerSession, c.interstitial);
    EXPECT_EQ(m.RewardedPerSession, c.rewarded);
    EXPECT_EQ(m.InterstitialSkip, c.skip);
}

// Fractions are cut toward zero: 100.9 gives 100, -0.5 gives 0 and 3.99 gives 3. Numbers outside
// the int range stop at its ends, so 1e12 becomes 2147483647. The lowest int is written as
// -2147483647 - 1 because 2147483648 does not fit an int. Any skip value above 0, even 0.1, means
// true, so it must not be cut to an integer first. The last two cases hold a cap of 1 that never
// takes effect, as the fetch fails or stays silent.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteCaps,
                         ::testing::Values(CapCase{"TruncatedTowardZero",
                                                   {{"BanPerSession", 100.9},
                                                    {"IntPerSession", -0.5},
                                                    {"RewPerSession", 3.99}},
                                                   eng::ScriptedRemoteConfig::Answer::Complete,
                                                   100,
                                                   0,
                                                   3,
                                                   false},
                                           CapCase{"SkipZeroIsFalse",
                                                   {{"InterstitialSkip", 0}},
                                                   eng::ScriptedRemoteConfig::Answer::Complete,
                                                   100,
                                                   100,
                                                   100,
                                                   false},
                                           CapCase{"SkipAboveZeroIsTrue",
                                                   {{"InterstitialSkip", 0.1}},
                                                   eng::ScriptedRemoteConfig::Answer::Complete,
                                                   100,
                                                   100,
                                                   100,
                                                   true},
                                           CapCase{
                                               "HugeNumbersStayInRange",
                                               {{"BanPerSession", 1e12}, {"RewPerSession", -1e12}},
                                               eng::ScriptedRemoteConfig::Answer::Complete,
                                               2147483647,
                                               100,
                                               -2147483647 - 1,
                                               false},
                                           CapCase{"FailedFetchKeepsTheDefaults",
                                                   {{"IntPerSession", 1}},
                                                   eng::ScriptedRemoteConfig::Answer::Fail,
                                                   100,
                                                   100,
                                                   100,
                                                   false},
                                           CapCase{"UnansweredFetchKeepsTheDefaults",
                                                   {{"IntPerSession", 1}},
                                                   eng::ScriptedRemoteConfig::Answer::Never,
                                                   100,
                                                   100,
                                                   100,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ interstitial

namespace {

// One way an interstitial request can go, with what must be true afterwards.
struct InterstitialCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; all they change comes
    // in through the two parameters.
    void (*setup)(AdsTest&, AdsManagerAdmob&);
    bool closeWhenShown;   // the viewer closes the ad once it is on screen
    // Zero means the outcome is settled inside ShowInterstitial itself, with no frame in between.
    double answeredAfter;  // seconds after the request by which the callback has run
    bool loads;            // whether a load is asked for
    // Counts attempts to show, not successes: FailsToShow expects 1, while CannotShow, where the
    // ad is turned down beforehand, expects 0.
    int shownCount;        // interstitialShown afterwards
};

class InterstitialOutcomes : public AdsTest,
                             public ::testing::WithParamInterface<InterstitialCase> {};

}  // namespace

// The caller waits on this callback to go on with the game, so it must run once for a shown ad, a
// refusal, a failure or silence alike. A missing call would leave the game stuck and a second
// would advance it twice.
TEST_P(InterstitialOutcomes, CallTheCallbackExactlyOnce) {
    const auto& c = GetParam();
    auto& m = readyManager();
    // Applied after the start-up has finished, so a broken network affects this request and not
    // the app-open phase.
    c.setup(*this, m);
    int calls = 0;
    // A starting count, so that only the load made by this request is measured.
    const int loadsBefore = net->loads(AdFormat::Interstitial);
    m.ShowInterstitial([&] { ++calls; });
    if (c.answeredAfter > 0) {
        // Stops one frame short of the expected answer, then steps two frames to pass it. This
        // brackets the moment from both sides without depending on rounding in the summed frame
        // times.
        run(c.answeredAfter - kFrame);
        EXPECT_EQ(calls, 0) << "answered too early";
        EXPECT_TRUE(panel->activeSelf()) << "the loading panel covers the wait";
        run(2 * kFrame);
    }
    if (c.closeWhenShown) {
        ASSERT_NE(net->shownAd(), nullptr);
        EXPECT_EQ(calls, 0) << "the caller waits while the ad is on screen";
        net->closeShownAd();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->activeSelf());
    // Time for a leftover time-out or late answer to show itself; neither may call back again.
    run(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net->loads(AdFormat::Interstitial) - loadsBefore, c.loads ? 1 : 0);
    EXPECT_EQ(m.interstitialShown, c.shownCount);
    // The manager lets go of the ad after every outcome, so the next request starts from nothing.
    EXPECT_EQ(m.interstitialAd, nullptr);
}

// The two offline cases differ in where the request stops. With the network answering Offline a
// load is still asked for and fails; with the device unreachable the manager gives up before
// loading, as it does at a cap of 0. TimeOut never gets an answer, so the manager's own limit ends
// the wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialOutcomes,
    ::testing::Values(
        InterstitialCase{"Closed", [](AdsTest&, AdsManagerAdmob&) {}, true, 0, true, 1},
        InterstitialCase{"LateFillThenClosed",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->delay = 3; }, true, 3, true, 1},
        InterstitialCase{"NoFill",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->answer = Answer::NoFill; },
                         false, 0, true, 0},
        InterstitialCase{"LateFailure",
                         [](AdsTest& t, AdsManagerAdmob&) {
                             // Failing after 4 seconds, and not at once, makes the loading panel
                             // stay up and then be taken down by a failure.
                             t.net->answer = Answer::Fail;
                             t.net->delay = 4;
                         },
                         false, 4, true, 0},
        InterstitialCase{"CannotShow",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->cannotShow = true; }, false, 0,
                         true, 0},
        InterstitialCase{"FailsToShow",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->failToShow = true; }, false, 0,
                         true, 1},
        InterstitialCase{"NetworkOffline",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->answer = Answer::Offline; },
                         false, 0, true, 0},
        InterstitialCase{"Unreachable",
                         [](AdsTest& t, AdsManagerAdmob&) { t.reach->isOnline = false; }, false, 0,
                         false, 0},
        InterstitialCase{"CapZero",
                         [](AdsTest&, AdsManagerAdmob& m) { m.InterstitialPerSession = 0; }, false,
                         0, false, 0},
        InterstitialCase{"TimeOut",
                         [](AdsTest& t, AdsManagerAdmob&) { t.net->answer = Answer::Never; }, false,
                         AdsManagerAdmob::kServiceTimeout, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, InterstitialArrivingAfterTheTimeOutIsDropped) {
    auto& m = readyManager();
    // The ad arrives 5 seconds after the manager has given up on it.
    net->delay = AdsManagerAdmob::kServiceTimeout + 5;
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    // One frame past the limit: the caller has been answered and is free to go on.
    run(AdsManagerAdmob::kServiceTimeout + kFrame);
    EXPECT_EQ(calls, 1);
    // These 10 seconds take in the arrival. Showing the ad now would cover a game that has already
    // resumed.
    run(10);
    EXPECT_EQ(net->shownAd(), nullptr) << "a late ad is released, not shown";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.interstitialShown, 0);
}

TEST_F(AdsTest, InterstitialCapReachedAfterShows) {
    auto& m = readyManager();
    // A cap of 2 lets two requests show an ad. The third is answered at once, which gives 3 calls
    // but 2 shows and 2 loads.
    m.InterstitialPerSession = 2;
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        m.ShowInterstitial([&] { ++calls; });
        // On the third pass nothing is on screen, so this has no ad to close.
        net->closeShownAd();
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(m.interstitialShown, 2);
    EXPECT_EQ(net->loads(AdFormat::Interstitial), 2);
}

// ------------------------------------------------------------------ rewarded

namespace {

// The same idea for rewarded ads, where the outcome also depends on what the viewer does.
struct RewardedCase {
    const char* name;
    void (*setup)(AdsTest&, AdsManagerAdmob&);
    int viewer;  // 0: nothing on screen, 1: closes early, 2: watches to the end
    // Expected number of calls to each callback; in every row they add up to one.
    int rewarded, failed;
    int shownCount;
    double answeredAfter;
};

class RewardedOutcomes : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

}  // namespace

// Reward and failure exclude each other. A player must not be paid for an ad closed early, nor be
// told of a failure after earning the reward.
TEST_P(RewardedOutcomes, EndInExactlyOneCallback) {
    const auto& c = GetParam();
    auto& m = readyManager();
    c.setup(*this, m);
    int rewarded = 0, failed = 0;
    // Failure comes first in the argument list. Both callbacks have the same type, so swapping
    // them would still compile.
    m.ShowRewarded([&] { ++failed; }, [&] { ++rewarded; });
    if (c.answeredAfter > 0) {
        run(c.answeredAfter - kFrame);
        EXPECT_EQ(rewarded + failed, 0);
        run(2 * kFrame);
    }
    switch (c.viewer) {
        case 0:
            EXPECT_EQ(net->shownAd(), nullptr);
            break;
        case 1:
            // The returned bool tells that an ad really was on screen, so a case cannot pass
            // through an ad that never appeared.
            EXPECT_TRUE(net->closeShownAd());
            break;
        default:
            EXPECT_TRUE(net->rewardShownAd());
            break;
    }
    run(30);
    EXPECT_EQ(rewarded, c.rewarded);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(m.rewardedShownCount, c.shownCount);
    // The flag must match the callback that ran, and stay false after each kind of failure.
    EXPECT_EQ(m.IsRewarded, c.rewarded == 1);
}

// ClosedEarly and FailsToShow both end in failure yet count as shown, so either one uses up part
// of the session's cap. NoFill, CannotShow, Unreachable, CapZero and TimeOut leave the count at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedOutcomes,
    ::testing::Values(
        RewardedCase{"Watched", [](AdsTest&, AdsManagerAdmob&) {}, 2, 1, 0, 1, 0},
        RewardedCase{"ClosedEarly", [](AdsTest&, AdsManagerAdmob&) {}, 1, 0, 1, 1, 0},
        RewardedCase{"NoFill", [](AdsTest& t, AdsManagerAdmob&) { t.net->answer = Answer::NoFill; },
                     0, 0, 1, 0, 0},
        RewardedCase{"FailsToShow", [](AdsTest& t, AdsManagerAdmob&) { t.net->failToShow = true; },
                     0, 0, 1, 1, 0},
        RewardedCase{"CannotShow", [](AdsTest& t, AdsManagerAdmob&) { t.net->cannotShow = true; },
                     0, 0, 1, 0, 0},
        RewardedCase{"Unreachable", [](AdsTest& t, AdsManagerAdmob&) { t.reach->isOnline = false; },
                     0, 0, 1, 0, 0},
        RewardedCase{"CapZero", [](AdsTest&, AdsManagerAdmob& m) { m.RewardedPerSession = 0; }, 0,
                     0, 1, 0, 0},
        RewardedCase{"TimeOut", [](AdsTest& t, AdsManagerAdmob&) { t.net->answer = Answer::Never; },
                     0, 0, 1, 0, AdsManagerAdmob::kServiceTimeout}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ app-open and update

TEST_F(AdsTest, AppOpenPhaseEndsOnceWhenTheAdCloses) {
    auto& m = makeManager();
    // The panel is up as soon as the manager exists, before any frame, and stays until the phase
    // ends.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(AdsManagerAdmob::Instance.get(), &m);
    // With nothing delayed, a single frame takes the manager through the update check,
    // initialisation, loading and showing.
    frames(1);
    EXPECT_TRUE(m.IsInitialized);
    ASSERT_NE(net->shownAd(), nullptr);
    EXPECT_EQ(net->shownAd()->format(), AdFormat::AppOpen);
    EXPECT_TRUE(m.isOpenAppShowingAd);
    // Set only when the phase ends, not when the ad appears; until then isOpenAppShowingAd is the
    // flag that tells an ad is up.
    EXPECT_FALSE(m.OpenAppShownInSession);
    EXPECT_EQ(phaseEnds, 0);
    run(5);
    EXPECT_EQ(phaseEnds, 0) << "the phase waits for the viewer";
    net->closeShownAd();
    EXPECT_EQ(phaseEnds, 1);
    EXPECT_TRUE(m.OpenAppShownInSession);
    EXPECT_FALSE(m.isOpenAppShowingAd);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(m.appOpenAd, nullptr);

    // A second manager (the boot scene loaded again) goes away and shows nothing.
    auto& second = host.createObject("AdsManager2").addComponent<AdsManagerAdmob>();
    // The first manager keeps Instance. A second one taking it over would start the whole phase
    // again.
    EXPECT_NE(AdsManagerAdmob::Instance.get(), &second);
    // The duplicate is destroyed during these frames, so second must not be used after this point;
    // the next check looks it up by name instead.
    run(2);
    EXPECT_EQ(host.findAny("AdsManager2"), nullptr);
    EXPECT_EQ(AdsManagerAdmob::Instance.get(), &m);
    // Loads, initialisations and phase ends all stay at one, so the duplicate never reached the
    // network.
    EXPECT_EQ(net->loads(AdFormat::AppOpen), 1);
    EXPECT_EQ(net->initializeCalls, 1);
    EXPECT_EQ(phaseEnds, 1);
}

namespace {

// A start-up that ends without an app-open ad on screen.
struct PhaseCase {
    const char* name;
    // Takes no manager, unlike the other tables, because it runs before one is created.
    void (*setup)(AdsTest&);
    double endsAfter;  // real seconds after creation by which the phase has ended
    // The state at the very end, after the extra 30 seconds, so an initialisation that answers
    // late counts as true.
    bool initialised;
    int appOpenLoads;
};

class AppOpenPhase : public AdsTest, public ::testing::WithParamInterface<PhaseCase> {};

}  // namespace

// Whatever goes wrong at start-up, the phase must end by itself, or the player would be left
// behind the loading panel.
TEST_P(AppOpenPhase, EndsOnceWithoutAnAd) {
    const auto& c = GetParam();
    // Must come before makeManager(), which starts the phase that these settings are meant to
    // disturb.
    c.setup(*this);
    auto& m = makeManager();
    // Cases that end within the first frame have no earlier moment to check, so they skip this
    // block.
    if (c.endsAfter > kFrame) {
        run(c.endsAfter - kFrame);
        EXPECT_EQ(phaseEnds, 0);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(m.OpenAppShownInSession);
    }
    frames(1);
    EXPECT_EQ(phaseEnds, 1);
    EXPECT_TRUE(m.OpenAppShownInSession);
    EXPECT_FALSE(panel->activeSelf());
    // Lets late answers arrive. In InitialisationAnswersLate the network comes up 3 seconds after
    // the limit: the manager becomes initialised but neither loads an app-open ad nor ends the
    // phase again.
    run(30);
    EXPECT_EQ(phaseEnds, 1);
    EXPECT_EQ(m.IsInitialized, c.initialised);
    EXPECT_EQ(net->loads(AdFormat::AppOpen), c.appOpenLoads);
    EXPECT_EQ(net->shownAd(), nullptr);
}

// The load count shows how far each start-up got. Being offline, starting an update or lacking
// initialisation in time stops before any load, giving 0. NoFill, CannotShow, FailsToShow and
// LoadNeverAnswers each ask for one ad and then get nothing to show. The limit on silent services
// covers both initialisation and loading.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOpenPhase,
    ::testing::Values(
        PhaseCase{"OfflineAtStart", [](AdsTest& t) { t.reach->isOnline = false; }, 0.25, true, 0},
        PhaseCase{"NoFill", [](AdsTest& t) { t.net->answer = Answer::NoFill; }, 0.25, true, 1},
        PhaseCase{"CannotShow", [](AdsTest& t) { t.net->cannotShow = true; }, 0.25, true, 1},
        PhaseCase{"FailsToShow", [](AdsTest& t) { t.net->failToShow = true; }, 0.25, true, 1},
        PhaseCase{
            "UpdateStarted",
            [](AdsTest& t) { t.update->answer = eng::ScriptedUpdateService::Answer::Available; },
            0.5, true, 0},
        PhaseCase{"InitialisationNeverAnswers", [](AdsTest& t) { t.net->initAnswers = false; },
                  AdsManagerAdmob::kServiceTimeout + 0.25, false, 0},
        PhaseCase{"InitialisationAnswersLate",
                  [](AdsTest& t) { t.net->initDelay = AdsManagerAdmob::kServiceTimeout + 3; },
                  AdsManagerAdmob::kServiceTimeout + 0.25, true, 0},
        PhaseCase{"LoadNeverAnswers", [](AdsTest& t) { t.net->answer = Answer::Never; },
                  AdsManagerAdmob::kServiceTimeout + 0.25, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, UpdateAvailableStartsTheImmediateUpdate) {
    update->answer = eng::ScriptedUpdateService::Answer::Available;
    auto& m = makeManager();
    frames(2);
    EXPECT_EQ(update->checks, 1);
    EXPECT_EQ(update->updatesStarted, 1);
    // Starting an update ends the app-open phase, yet initialisation still goes through so that
    // later requests can be served.
    EXPECT_TRUE(m.OpenAppShownInSession);
    EXPECT_TRUE(m.IsInitialized);
}

TEST_F(AdsTest, EditorSkipsTheUpdateStep) {
    update->answer = eng::ScriptedUpdateService::Answer::Available;
    // Even with an update on offer the editor does not ask. Without that step in between,
    // initialisation and the ad are there before the first frame.
    auto& m = makeManager(/*editor=*/true);
    EXPECT_TRUE(m.IsInitialized) << "initialised straight from the start-up";
    EXPECT_NE(net->shownAd(), nullptr);
    // Gives a delayed update check time to appear, so the zero counts below mean it was skipped
    // and not just postponed.
    run(2);
    EXPECT_EQ(update->checks, 0);
    EXPECT_EQ(update->updatesStarted, 0);
}

TEST_F(AdsTest, UpdateErrorsAndSilenceStillLeadToTheAds) {
    for (auto answer :
         {eng::ScriptedUpdateService::Answer::Error, eng::ScriptedUpdateService::Answer::Never}) {
        // Each answer gets its own host, because a second manager beside a living one removes
        // itself and would test nothing.
        eng::FrameHost local{9};
        auto s = eng::createServices(local, store, "/nonexistent/hw-data", {.scripted = true});
        // Replaces the fixture's services, since the manager takes its services from this global
        // place.
        eng::Services::install(s.get());
        s->scripted().update->answer = answer;
        auto& m = local.createObject("AdsManager").addComponent<AdsManagerAdmob>();
        for (int i = 0; i < 44; ++i)
            local.runFrame(kFrame);  // past the update's time-out
        EXPECT_TRUE(m.IsInitialized);
        // A failed or silent update check must not cost the session its ad: the flow goes on as if
        // there were no update.
        EXPECT_NE(s->scripted().ads->shownAd(), nullptr) << "the app-open ad follows";
        // Must happen before s goes out of scope at the end of the pass, or the global pointer
        // would refer to destroyed services.
        eng::Services::install(nullptr);
    }
}

TEST_F(AdsTest, WithoutServicesEveryRequestAnswersAtOnce) {
    // Done before the manager is created, so its start-up also has to cope with there being none.
    eng::Services::install(nullptr);
    auto& m = makeManager();
    frames(1);
    EXPECT_TRUE(m.OpenAppShownInSession);
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    m.ShowRewarded([&] { ++calls; }, [] { ADD_FAILURE(); });
    auto rect = std::make_shared<AdRect>(RectLayout{320, 50});
    // A banner wrongly reported as shown adds 100, so the total of 3 is reached only by one
    // interstitial callback, one rewarded failure and one false.
    m.ShowAdaptiveBanner(rect, [&](bool shown) { calls += shown ? 100 : 1; });
    EXPECT_EQ(calls, 3);
}

// ------------------------------------------------------------------ banners

TEST_F(AdsTest, BannerGoesWhereTheRectangleIs) {
    services->platform.screenHeight = 720;
    services->platform.dpi = 320;  // two pixels per dp
    auto& m = readyManager();
    // The position is the rectangle's centre, measured from the bottom of the screen.
    auto rect = std::make_shared<AdRect>(RectLayout{.width = 320, .height = 50, .x = 640, .y = 25});
    const auto screen = AdsManagerAdmob::RectTransformToScreenSpace(*rect);
    // The left edge is 640 - 160 = 480. Screen space counts down from the top, so the upper edge
    // at 25 + 25 = 50 becomes 720 - 50 = 670.
    EXPECT_FLOAT_EQ(screen.x, 480);
    EXPECT_FLOAT_EQ(screen.y, 670);
    EXPECT_FLOAT_EQ(screen.width, 320);
    EXPECT_FLOAT_EQ(screen.height, 50);

    std::vector<bool> answers;
    m.ShowAdaptiveBanner(rect, [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The ad network works in dp, so at two pixels each all four numbers are halved: 320 by 50 at
    // (480, 670) becomes 160 by 25 at (240, 335).
    EXPECT_EQ(net->lastBannerSize.width, 160);
    EXPECT_EQ(net->lastBannerSize.height, 25);
    EXPECT_EQ(net->lastBannerX, 240);
    EXPECT_EQ(net->lastBannerY, 335);
    EXPECT_EQ(net->visibleBanners(), 1);
    EXPECT_EQ(m.bannerShown, 1);

    m.HideAdaptiveBanner();
    // Hiding with no banner left has to be harmless, as callers may hide without knowing whether
    // one is up.
    m.HideAdaptiveBanner();
    EXPECT_EQ(net->visibleBanners(), 0);
    EXPECT_EQ(m.AdaptiveBannerView, nullptr);
}

TEST_F(AdsTest, BannerFullWidthAndPixelsWithoutDpi) {
    // A platform that does not know its density reports 0, which must not be used as a divisor.
    services->platform.dpi = 0;
    auto& m = readyManager();
    // A width of 0 asks for the full width of the screen and is passed on as the special size
    // instead of an empty banner.
    auto rect = std::make_shared<AdRect>(RectLayout{.width = 0, .height = 50});
    m.ShowAdaptiveBanner(rect, nullptr);
    EXPECT_EQ(net->lastBannerSize.width, eng::BannerSize::kFullWidth);
    EXPECT_EQ(net->lastBannerSize.height, 50) << "a dpi of 0 leaves pixels";
    // The banner appears only if a callback is waiting when the load is answered. With a null
    // callback it is loaded, as the recorded size shows, but stays hidden.
    EXPECT_EQ(net->visibleBanners(), 0) << "no callback pending: the banner is not shown";
}

TEST_F(AdsTest, BannerRequestsThatCannotBeServedAnswerFalseAtOnce) {
    auto& m = readyManager();
    auto rect = std::make_shared<AdRect>(RectLayout{320, 50});
    std::vector<bool> answers;
    auto answer = [&](bool shown) { answers.push_back(shown); };
    m.ShowAdaptiveBanner(nullptr, answer);
    // Switched while the manager is running, so the platform is looked at for each request and not
    // remembered from the start.
    services->platform.devicePlatform = false;
    m.ShowAdaptiveBanner(rect, answer);
    services->platform.devicePlatform = true;
    reach->isOnline = false;
    m.ShowAdaptiveBanner(rect, answer);
    reach->isOnline = true;
    // The three refusals above do not use up the cap: the next request still succeeds with a cap
    // of 1, and only the one after it is refused.
    m.BannerPerSession = 1;
    m.ShowAdaptiveBanner(rect, answer);  // shown: the cap is now reached
    m.ShowAdaptiveBanner(rect, answer);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false}));
    // A single load for five requests: the refused ones never reach the network.
    EXPECT_EQ(net->loads(AdFormat::Banner), 1);
}

TEST_F(AdsTest, NewerBannerRequestReplacesAPendingCallback) {
    auto& m = readyManager();
    // Keeps the first load unanswered while the second request is made.
    net->delay = 1;
    auto rect = std::make_shared<AdRect>(RectLayout{320, 50});
    int first = 0, second = 0;
    m.ShowAdaptiveBanner(rect, [&](bool) { ++first; });
    // A false answer would add 100, so a total of 1 means one call that reported a shown banner.
    m.ShowAdaptiveBanner(rect, [&](bool shown) { second += shown ? 1 : 100; });
    run(3);
    // The replaced callback is dropped without any answer, so a caller must not count on hearing
    // back once a newer request has been made.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(net->visibleBanners(), 1);
}

TEST_F(AdsTest, BannerLoadThatNeverAnswersFailsAfterTheTimeOut) {
    auto& m = readyManager();
    // Set after readyManager(), so start-up finishes normally and only the banner load stays
    // silent.
    net->answer = Answer::Never;
    auto rect = std::make_shared<AdRect>(RectLayout{320, 50});
    std::vector<bool> answers;
    m.ShowAdaptiveBanner(rect, [&](bool shown) { answers.push_back(shown); });
    // One frame before the limit nothing may have been reported; two frames later the caller must
    // have its false.
    run(AdsManagerAdmob::kServiceTimeout - kFrame);
    EXPECT_TRUE(answers.empty());
    run(2 * kFrame);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdsTest, TestModeUsesTheTestUnitsAndLogsTheBannerSize) {
    services->platform.dpi = 160;  // one pixel per dp
    auto& m = readyManager();
    // Switched on after start-up, so the unit ids are picked for each request and not fixed at
    // initialisation.
    m.TestModeEnabled = true;
    // The loaded banner reports its size in pixels: 320 by 50 dp at two pixels each gives the
    // logged 640 by 100.
    net->bannerPixelsPerDp = 2;
    // Has to exist before the banner is requested, because the load is answered inside the call
    // and logs there.
    eng::test::LogCapture log("ads", spdlog::level::info);
    auto rect = std::make_shared<AdRect>(RectLayout{320, 50});
    m.ShowAdaptiveBanner(rect, [](bool) {});
    EXPECT_THAT(log.lines(), ::testing::Contains("Ad Height: 100, width: 640"));
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    ASSERT_NE(net->shownAd(), nullptr);
    // Test units keep requests made in test mode away from the real ad units.
    EXPECT_EQ(net->shownAd()->unitId(), services->config.testUnits.interstitial);
}
