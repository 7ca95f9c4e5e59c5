// The banner hold: a hide waits until 10 s after the banner was answered (or after the previous
// hide), on the real-time clock, with the overlay's bar showing the progress.

#include "AdsTestSupport.h"

using namespace game;
using namespace game::test;
using Answer = eng::ScriptedAdNetwork::Answer;

namespace {

// The ride HUD's banner controller with its overlay, next to a ready ad manager.
struct BannerHold : AdsTest {
    // The host creates the controller and the overlay, so these are plain pointers, null until
    // makeBanner() runs.
    BannerConroller* banner = nullptr;
    eng::GameObject* loader = nullptr;
    // makeBanner() shares these views with the controller, so a test reads the very instances the
    // controller writes to.
    std::shared_ptr<AdRect> place = std::make_shared<AdRect>(RectLayout{320, 50}, true);
    std::shared_ptr<ProgressView> bar = std::make_shared<ProgressView>();
    std::shared_ptr<LabelView> percent = std::make_shared<LabelView>();
    // Counts released holds: unchanged after hide() means still waiting.
    int callbacks = 0;

    // The tests call this after readyManager(). The fields are filled between beginBuild() and
    // endBuild(), so the controller has them before the frame that ends this method.
    void makeBanner() {
        host.beginBuild();
        auto& hud = host.createObject("HUD");
        loader = &host.createObject("AdLoader", &hud);
        banner = &hud.addComponent<BannerConroller>();
        banner->Banner1 = place;
        banner->AdLoader = loader;
        banner->LoadingSlider = bar;
        banner->SliderText = percent;
        host.endBuild();
        frames(1);
    }
    void hide() {
        banner->HideAds([this] { ++callbacks; }, false);
    }
};

// The name becomes the suffix of the test name, so it must be unique and hold only characters
// gtest accepts there.
struct HoldCase {
    const char* name;
    float timeScale;
};

// BannerHold already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BannerHoldAfterThreeSeconds : public BannerHold,
                                    public ::testing::WithParamInterface<HoldCase> {};

}  // namespace

TEST_P(BannerHoldAfterThreeSeconds, HoldsSevenSecondsWithTheBarFrom30To100) {
    readyManager();
    makeBanner();
    EXPECT_FALSE(loader->activeSelf()) << "the overlay starts hidden";
    banner->ShowAdsOnDemand();
    const double shownAt = now();
    EXPECT_FALSE(place->imageEnabled()) << "the placeholder gives way to the banner";
    EXPECT_TRUE(banner->AnyRequestServed);
    EXPECT_EQ(net->visibleBanners(), 1);
    EXPECT_EQ(percent->text(), "00%");

    run(3);
    // Set after the three seconds, so it affects the hold alone. At scale 0 a hold on scaled time
    // would never end.
    host.setTimeScale(GetParam().timeScale);
    hide();
    EXPECT_TRUE(loader->activeSelf());
    // 3 s of the 10 s have passed, and 3 / 10 = 0.3.
    EXPECT_EQ(percent->text(), "30%");
    EXPECT_NEAR(bar->value(), 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(banner->targetTime, static_cast<float>(shownAt + 10));

    float last = bar->value();
    // From 3 s to 10 s takes 28 quarter-second frames. The last pass lands on the target itself,
    // where the bar is full but the callback has not come yet; the release belongs to the frame
    // after it.
    while (now() < shownAt + 10 - 1e-9) {
        frames(1);
        ASSERT_EQ(callbacks, 0) << "released early at " << now() - shownAt << " s";
        EXPECT_GE(bar->value(), last);
        last = bar->value();
        EXPECT_TRUE(loader->activeSelf());
        EXPECT_EQ(net->visibleBanners(), 1);
    }
    EXPECT_EQ(percent->text(), "100%");
    frames(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_EQ(net->visibleBanners(), 0);
    EXPECT_FALSE(banner->adsRequested);
    EXPECT_FALSE(banner->AnyRequestServed);
    // The release stamps both entries with the current time, which becomes the base of a later
    // hold.
    EXPECT_FLOAT_EQ(banner->TimeAdShownAt[0], static_cast<float>(now()));
    EXPECT_FLOAT_EQ(banner->TimeAdShownAt[1], static_cast<float>(now()));
    run(20);
    EXPECT_EQ(callbacks, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerHoldAfterThreeSeconds,
                         ::testing::Values(HoldCase{"Running", 1.0f},
                                           HoldCase{"TimeStopped", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerHold, TwelveSecondsAfterTheBannerCompletesInTheSameFrame) {
    readyManager();
    makeBanner();
    banner->ShowAdsOnDemand();
    run(12);
    const auto frame = host.clock().frameCount;
    // The target passed 2 s ago, so the callback runs inside hide(), before any further frame.
    hide();
    EXPECT_EQ(callbacks, 1) << "no wait at all";
    EXPECT_EQ(host.clock().frameCount, frame);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_EQ(net->visibleBanners(), 0);
}

TEST_F(BannerHold, UnansweredRequestIsAwaitedThenTheEarlierTargetApplies) {
    readyManager();
    makeBanner();
    run(12);
    // Set after readyManager(), which needs a network that still answers to get its app-open ad on
    // screen.
    net->answer = Answer::Never;
    banner->ShowAds();
    const double requestedAt = now();
    EXPECT_FALSE(banner->AnyRequestServed);
    hide();
    EXPECT_FLOAT_EQ(banner->targetTime, 10.0f) << "fixed before the wait: no stamp yet";
    // The clock is already past 10 s, so the missing answer alone keeps the hide waiting. Once the
    // request times out, no further hold is due.
    run(AdsManagerAdmob::kServiceTimeout - kFrame);
    EXPECT_EQ(callbacks, 0) << "waiting for the manager's answer";
    run(2 * kFrame);
    EXPECT_EQ(callbacks, 1) << "answered (as failed) by " << now() - requestedAt << " s";
}

// A failed banner leaves the stamp of the first hide in place. With that hide at T, the second
// comes at T + 2 and aims at T + 10: nothing at T + 9.75, released by T + 10.25.
TEST_F(BannerHold, FailedBannerBetweenTwoPausesHoldsUntilTenSecondsAfterTheFirstHide) {
    readyManager();
    makeBanner();
    banner->ShowAdsOnDemand();
    run(12);
    hide();
    ASSERT_EQ(callbacks, 1);
    const double firstHide = now();
    net->answer = Answer::NoFill;
    banner->ShowAdsOnDemand();  // resume: the banner fails
    run(2);
    hide();
    EXPECT_FLOAT_EQ(banner->targetTime, static_cast<float>(firstHide + 10));
    run(8 - kFrame);
    EXPECT_EQ(callbacks, 1);
    run(2 * kFrame);
    EXPECT_EQ(callbacks, 2);
}

// With no banner and no earlier hide the stamp is still 0, so the target is 0 + 10.
TEST_F(BannerHold, WithoutARequestTheHoldRunsFromTheStartOfTheApp) {
    readyManager();
    makeBanner();
    run(2.75);  // three seconds since the app started
    hide();
    EXPECT_FLOAT_EQ(banner->targetTime, 10.0f);
    run(7 - kFrame);
    EXPECT_EQ(callbacks, 0);
    run(2 * kFrame);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(net->loads(eng::AdFormat::Banner), 0);
}

TEST_F(BannerHold, HideFromUiHidesAtOnce) {
    readyManager();
    makeBanner();
    banner->ShowAdsOnDemand();
    // No frame runs after the banner is shown, so this path skips the ten-second hold.
    banner->HideAdsFromUI(false);
    EXPECT_EQ(net->visibleBanners(), 0);
    EXPECT_FALSE(loader->activeSelf());
}

TEST(BannerPercentText, PadsToTwoDigitsAndTruncates) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00%"}, {0.07f, "07%"}, {0.42f, "42%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    // 0.42f lies just below 0.42: times 100 it rounds to 42 in float, but in double it stays below
    // 42 and would truncate to 41.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(BannerConroller::percentText(value), text) << value;
}
