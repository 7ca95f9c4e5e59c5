// The house-ad network and the scripted double keep the network's promises: every load answers
// once, every show ends in one of closed / failed to show, the reward comes at most once, and a
// released ad says nothing more.

#include "ServicesTestSupport.h"

#include "engine/services/HouseAdNetwork.h"
#include "engine/services/ScriptedAdNetwork.h"

using namespace eng;
using namespace eng::test;

namespace {

// Counts what a load and a show report.
struct Tally {
    int loaded = 0;
    int failed = 0;
    int opened = 0;
    int closed = 0;
    int failedToShow = 0;
    int rewards = 0;
    // Null until a load succeeds; holding it here keeps the ad alive between its load and its
    // show.
    std::shared_ptr<FullScreenAd> ad;

    // The callbacks capture this, so a Tally must stay in place and outlive the loads and shows it
    // was handed to.
    FullScreenLoad load() {
        return {[this](std::shared_ptr<FullScreenAd> a) {
                    ++loaded;
                    ad = std::move(a);
                },
                [this](const std::string&) { ++failed; }};
    }
    // Filled by position: opened, closed, failed to show, reward. Swapping two of the same type
    // would still compile and count under the wrong name.
    FullScreenAdEvents events() {
        return {[this] { ++opened; }, [this] { ++closed; },
                [this](const std::string&) { ++failedToShow; }, [this] { ++rewards; }};
    }
};

using HouseAds = ServiceTest;

}  // namespace

TEST_F(HouseAds, FillAfterADelayAndCloseOnlyOnceTheButtonShows) {
    HouseAdNetwork net(clock);
    int initialised = 0;
    net.initialize([&] { ++initialised; });
    // The extra quarter second keeps the check off the exact moment the delay ends.
    run(HouseAdNetwork::kInitDelay + 0.25);
    EXPECT_EQ(initialised, 1);

    Tally t;
    net.load(AdFormat::Interstitial, "house/interstitial", t.load());
    EXPECT_EQ(t.loaded, 0);
    run(HouseAdNetwork::kFillDelay + 0.25);
    ASSERT_EQ(t.loaded, 1);
    ASSERT_TRUE(t.ad->canShow());
    EXPECT_FALSE(net.screen());

    // show() reports opened before it returns and uses the ad up, so canShow() is false from then
    // on. The close button counts down from kCloseButtonDelay, and a press before it shows is
    // refused without an event.
    t.ad->show(t.events());
    EXPECT_EQ(t.opened, 1);
    EXPECT_FALSE(t.ad->canShow());
    auto s = net.screen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format, AdFormat::Interstitial);
    EXPECT_FALSE(s->closeButtonVisible);
    EXPECT_DOUBLE_EQ(s->secondsLeft, HouseAdNetwork::kCloseButtonDelay);
    EXPECT_FALSE(net.pressClose()) << "no close button yet";
    run(HouseAdNetwork::kCloseButtonDelay);
    s = net.screen();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->closeButtonVisible);
    EXPECT_TRUE(net.pressClose());
    EXPECT_EQ(t.closed, 1);
    EXPECT_FALSE(net.screen());
    // With the screen empty, a second press finds nothing to close, so closed stays at 1.
    EXPECT_FALSE(net.pressClose());
    EXPECT_EQ(t.closed, 1);
    EXPECT_EQ(t.failedToShow, 0);
}

TEST_F(HouseAds, RewardOnlyWhenWatchedToTheEnd) {
    HouseAdNetwork net(clock);
    Tally early, full;
    net.load(AdFormat::Rewarded, "house/rewarded", early.load());
    net.load(AdFormat::Rewarded, "house/rewarded", full.load());
    run(1);
    ASSERT_TRUE(early.ad && full.ad);

    early.ad->show(early.events());
    full.ad->show(full.events());
    EXPECT_EQ(full.failedToShow, 1) << "one ad on screen at a time";
    // Long enough for the close button but short of the rewarded length: closing now ends the show
    // with closed and no reward.
    run(HouseAdNetwork::kCloseButtonDelay);
    EXPECT_TRUE(net.pressClose());
    EXPECT_EQ(early.rewards, 0);
    EXPECT_EQ(early.closed, 1);

    Tally watched;
    net.load(AdFormat::Rewarded, "house/rewarded", watched.load());
    run(1);
    watched.ad->show(watched.events());
    // Looks at both sides of the end: no reward a quarter second before it, one a quarter second
    // after. It comes while the ad is still up, and closing does not give it again.
    run(HouseAdNetwork::kRewardedLength - 0.25);
    EXPECT_EQ(watched.rewards, 0);
    run(0.5);
    EXPECT_EQ(watched.rewards, 1);
    EXPECT_TRUE(net.screen()->rewardEarned);
    EXPECT_TRUE(net.pressClose());
    EXPECT_EQ(watched.rewards, 1);
    EXPECT_EQ(watched.closed, 1);
}

TEST_F(HouseAds, ReleasedAdLeavesTheScreenSilently) {
    HouseAdNetwork net(clock);
    Tally t;
    net.load(AdFormat::Rewarded, "house/rewarded", t.load());
    run(1);
    t.ad->show(t.events());
    t.ad->release();
    EXPECT_FALSE(net.screen());
    // Runs past the moment the reward would have fallen due. opened is left out of the sum below,
    // since show() reports it before the release.
    run(HouseAdNetwork::kRewardedLength + 1);
    EXPECT_EQ(t.rewards + t.closed + t.failedToShow, 0);
}

TEST_F(HouseAds, BannersAreRectanglesInDp) {
    HouseAdNetwork net(clock);
    // 320 dpi over the 160 dpi baseline gives the 2, so 1280 pixels are the 640 dp expected below.
    // The banner's height of 0 asks for the default; banners() answers in dp, heightPixels() in
    // pixels, twice as many.
    net.setScreen(1280, 720, 320);  // two pixels per dp
    auto banner = net.createBanner("house/banner", {BannerSize::kFullWidth, 0}, 0, 10);
    int loaded = 0;
    banner->load({[&] { ++loaded; }, [](const std::string&) { ADD_FAILURE(); }});
    banner->show();
    EXPECT_TRUE(net.banners().empty()) << "nothing to show before it has loaded";
    run(1);
    EXPECT_EQ(loaded, 1);
    // Asked for again now that it has loaded; the test does not rely on the earlier call being
    // remembered.
    banner->show();
    auto shown = net.banners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].width, 640);
    EXPECT_EQ(shown[0].height, HouseAdNetwork::kDefaultBannerHeight);
    EXPECT_EQ(shown[0].y, 10);
    EXPECT_FLOAT_EQ(banner->heightPixels(), HouseAdNetwork::kDefaultBannerHeight * 2.0f);
    banner->release();
    banner->show();
    EXPECT_TRUE(net.banners().empty());
}

namespace {

// In LateFill delay and answeredBy are both 3: nothing at 2.75 s, one fill later. In
// OfflineIgnoresDelay the delay is 5 but answeredBy is 0, as that failure comes inside the call.
struct ScriptedCase {
    const char* name;
    ScriptedAdNetwork::Answer answer;
    double delay;
    int loaded;
    int failed;
    double answeredBy;  // real seconds after the load (0: inside the call)
};

class ScriptedAds : public ServiceTest, public ::testing::WithParamInterface<ScriptedCase> {};

}  // namespace

TEST_P(ScriptedAds, AnswerEachLoadOnceAsScripted) {
    const auto& c = GetParam();
    ScriptedAdNetwork net(clock);
    net.answer = c.answer;
    net.delay = c.delay;
    Tally t;
    net.load(AdFormat::Interstitial, "unit", t.load());
    // Never takes this branch too: its expected sum is 0, so the check is that nothing was
    // reported.
    if (c.answeredBy == 0) {
        EXPECT_EQ(t.loaded + t.failed, c.loaded + c.failed);
    } else {
        EXPECT_EQ(t.loaded + t.failed, 0);
        run(c.answeredBy - 0.25);
        EXPECT_EQ(t.loaded + t.failed, 0);
    }
    // Goes far beyond the longest delay in the table, so a second answer, or a late one where none
    // is due, would be counted.
    run(30);
    EXPECT_EQ(t.loaded, c.loaded);
    EXPECT_EQ(t.failed, c.failed);
    EXPECT_EQ(net.loads(AdFormat::Interstitial), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedAds,
    ::testing::Values(ScriptedCase{"Fill", ScriptedAdNetwork::Answer::Fill, 0, 1, 0, 0},
                      ScriptedCase{"LateFill", ScriptedAdNetwork::Answer::Fill, 3, 1, 0, 3},
                      ScriptedCase{"NoFill", ScriptedAdNetwork::Answer::NoFill, 0, 0, 1, 0},
                      ScriptedCase{"LateFail", ScriptedAdNetwork::Answer::Fail, 2, 0, 1, 2},
                      ScriptedCase{"Never", ScriptedAdNetwork::Answer::Never, 0, 0, 0, 0},
                      ScriptedCase{"OfflineIgnoresDelay", ScriptedAdNetwork::Answer::Offline, 5, 0,
                                   1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, ScriptedAdsCloseRewardAndShowFailures) {
    ScriptedAdNetwork net(clock);
    Tally rewarded;
    net.load(AdFormat::Rewarded, "unit", rewarded.load());
    // No time is run first: with the default script the load has filled inside the call, so the ad
    // is already there.
    rewarded.ad->show(rewarded.events());
    EXPECT_EQ(net.shownAd(), rewarded.ad);
    // Gives the reward and closes the ad in one go, which leaves nothing for closeShownAd().
    EXPECT_TRUE(net.rewardShownAd());
    EXPECT_EQ(rewarded.rewards, 1);
    EXPECT_EQ(rewarded.closed, 1);
    EXPECT_FALSE(net.closeShownAd());

    // A failed show ends in failedToShow alone; neither opened nor closed comes with it.
    net.failToShow = true;
    Tally failing;
    net.load(AdFormat::Interstitial, "unit", failing.load());
    failing.ad->show(failing.events());
    EXPECT_EQ(failing.opened, 0);
    EXPECT_EQ(failing.failedToShow, 1);
    EXPECT_EQ(failing.closed, 0);

    net.failToShow = false;
    // Here the load still hands over an ad, but canShow() says beforehand that it cannot be shown.
    net.cannotShow = true;
    Tally blocked;
    net.load(AdFormat::Interstitial, "unit", blocked.load());
    EXPECT_FALSE(blocked.ad->canShow());
}

// At exit the ad manager, kept across loads, lets go of its banner only after the services (the
// network and its clock) are gone: releasing it then must not reach the clock.
TEST_F(HouseAds, BannerReleasedAfterTheNetworkAndItsClockLeavesQuietly) {
    // Held by pointers so the test can set the order of destruction: network, clock, banner. As
    // plain locals the banner, declared last, would go first.
    auto ownClock = std::make_unique<ServiceClock>(host);
    auto net = std::make_unique<HouseAdNetwork>(*ownClock);
    auto banner = net->createBanner("b", {320, 50}, 0, 0);
    // No time runs after this, so the load is still waiting for its answer when the network goes.
    banner->load({});
    net.reset();
    ownClock.reset();
    banner.reset();  // under the address sanitizer this was a use after free
    // There is no value to compare: getting here without a crash or a sanitizer report is the
    // check.
    SUCCEED();
}
