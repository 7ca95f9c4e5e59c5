// The free-coins panel on the ad manager with a scripted ad network: the ready, loading,
// rewarded, failed and closed states, the coins credited and the texts shown.
#include "engine/core/Current.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsTestSupport.h"
#include "game/offers/AttentionPulse.h"
#include "game/offers/RewardVideoPanel.h"
#include "game/progress/TotalCoins.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The expected texts are spelled out here instead of being taken from the panel, so a change of
// wording in the game makes these tests fail.
constexpr const char* kReadyHint = "Not Enough Coins? No Problem. You can have some free.";
constexpr const char* kWatchHeadline = "WATCH Short Video to Earn Free Coins";
constexpr const char* kLoadingHeadline = "Wait.. Loading Ad for you!";
constexpr const char* kRewardedHeadline = "Congratulations!! You Got 1000 Coins.";
constexpr const char* kFailedHeadline = "No offer available right now, Try later.";

// Builds a wallet and the offer panel on top of AdsTest, which supplies the host, store and ad
// network. The ad manager is left to the tests: those that need a working one call readyManager()
// before opening the panel.
class RewardPanel : public test::AdsTest {
  protected:
    RewardPanel() {
        eng::setCurrent(&store);
        // Clears a wallet left registered by an earlier test, so that the one made below can take
        // its place.
        TotalCoins::staticInstance.reset();
        host.beginBuild();
        auto& walletObject = host.createObject("Wallet");
        wallet = &walletObject.addComponent<TotalCoins>();
        wallet->coinsTxt = &host.createObject("CoinsLabel", &walletObject);
        panelObject = &host.createObject("RewardVideoPanel");
        // Hidden before the component is added, so the offer first becomes active in open(), with
        // all its references set.
        panelObject->setActive(false);
        offer = &panelObject->addComponent<RewardVideoPanel>();
        close = &host.createObject("BtnClose", panelObject).addComponent<eng::Button>();
        closeLabel = &host.createObject("Caption", &close->gameObject()).addComponent<eng::Label>();
        closeLabel->text = "CLOSE";
        video = &host.createObject("BtnVideo", panelObject).addComponent<eng::Button>();
        pulse = &video->gameObject().addComponent<AttentionPulse>();
        headline = &host.createObject("Headline", panelObject).addComponent<eng::Label>();
        // Stands for the headline saved in the scene. It differs from the panel's own texts, so a
        // test can tell whether opening has overwritten it.
        headline->text = "FREE COINS";
        hint = &host.createObject("Hint", panelObject).addComponent<eng::Label>();
        loading = &host.createObject("Loading", panelObject);
        offer->BtnClose = close;
        offer->closeButton = closeLabel;
        offer->BtnVideo = video;
        offer->text = headline;
        offer->infotext = hint;
        offer->animator = loading;
        host.endBuild();
    }
    // This body runs before the AdsTest members are destroyed, so the current store is cleared
    // while the store object still exists.
    ~RewardPanel() override {
        TotalCoins::staticInstance.reset();
        eng::setCurrent<eng::SettingsStore>(nullptr);
    }
    int coins() const { return store.getInt("TotalCoins", 0); }
    void open() {
        panelObject->setActive(true);
        frames(1);
    }
    // A paid and a failed offer end with the same controls: no second request, only the close
    // button working, and no loading sign or pulse. The headline and the coins differ, so each
    // test checks those itself.
    void expectOutcomeState() const {
        EXPECT_FALSE(video->interactable);
        EXPECT_TRUE(close->interactable);
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_FALSE(pulse->enabled());
        EXPECT_EQ(closeLabel->text, "Done");
    }

    TotalCoins* wallet = nullptr;
    eng::GameObject* panelObject = nullptr;
    RewardVideoPanel* offer = nullptr;
    eng::Button* close = nullptr;
    eng::Label* closeLabel = nullptr;
    eng::Button* video = nullptr;
    AttentionPulse* pulse = nullptr;
    eng::Label* headline = nullptr;
    eng::Label* hint = nullptr;
    eng::GameObject* loading = nullptr;
};

TEST_F(RewardPanel, OpensReadyWithTheSceneHeadline) {
    readyManager();
    // Switched on by hand beforehand, so the check below proves that opening hides it.
    loading->setActive(true);
    open();
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(video->gameObject().activeSelf());
    EXPECT_TRUE(video->interactable && close->interactable);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_EQ(hint->text, kReadyHint);
    // The first opening leaves the scene's headline alone; the "WATCH" text appears only after the
    // panel has been closed once.
    EXPECT_EQ(headline->text, "FREE COINS");
}

TEST_F(RewardPanel, AWatchedVideoPaysExactlyOnce) {
    readyManager();
    // A balance that is not zero shows that the reward is added and does not replace it: 250 +
    // 1000 = 1250.
    store.setInt("TotalCoins", 250);
    open();
    video->press();
    EXPECT_EQ(headline->text, kLoadingHeadline);
    ASSERT_NE(net->shownAd(), nullptr);
    EXPECT_TRUE(net->rewardShownAd());  // watched to the end, then closed
    // The outcome reaches the panel in later frames, so time has to pass before the results are
    // checked.
    run(30);
    EXPECT_EQ(coins(), 1250);
    EXPECT_EQ(wallet->lastShownText, "1250");
    EXPECT_EQ(headline->text, kRewardedHeadline);
    expectOutcomeState();
}

TEST_F(RewardPanel, AVideoClosedEarlyPaysNothing) {
    readyManager();
    open();
    video->press();
    // The ad was shown but gave no reward, and the panel treats that as a failed offer.
    EXPECT_TRUE(net->closeShownAd());
    run(30);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(headline->text, kFailedHeadline);
    EXPECT_EQ(hint->text, "");
    expectOutcomeState();
}

TEST_F(RewardPanel, WithTheCapReachedTheFailureShowsAtOnce) {
    auto& m = readyManager();
    // With a cap of zero the limit is reached before the first request. The press itself then ends
    // in the failed state, which is why no frames are run before the checks.
    m.RewardedPerSession = 0;
    open();
    video->press();
    EXPECT_EQ(headline->text, kFailedHeadline);
    EXPECT_EQ(hint->text, "");
    EXPECT_EQ(coins(), 0);
    expectOutcomeState();
}

TEST_F(RewardPanel, WithNoAdManagerTheOfferFails) {
    // Without a manager the press also fails within the same call, so this test runs no frames
    // either.
    AdsManagerAdmob::Instance.reset();
    open();
    video->press();
    EXPECT_EQ(headline->text, kFailedHeadline);
    EXPECT_EQ(coins(), 0);
    expectOutcomeState();
}

TEST_F(RewardPanel, WhileTheVideoLoadsNeitherButtonReacts) {
    readyManager();
    // The network never answers, which keeps the panel in its loading state for the rest of the
    // test.
    net->answer = eng::ScriptedAdNetwork::Answer::Never;
    open();
    video->press();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(hint->gameObject().activeSelf());
    EXPECT_FALSE(video->interactable);
    EXPECT_FALSE(close->interactable);
    EXPECT_FALSE(pulse->enabled());
    // Counted after the first request, so any further load comes from the presses below.
    const int loadsBefore = net->loads(eng::AdFormat::Rewarded);
    video->press();
    // press() on a button that is not interactable has no effect, so the panel stays open and its
    // headline keeps the loading text.
    close->press();
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(headline->text, kLoadingHeadline);
    EXPECT_EQ(net->loads(eng::AdFormat::Rewarded), loadsBefore);
}

TEST_F(RewardPanel, ReopeningAfterAnOutcomeIsReadyAgain) {
    readyManager();
    open();
    video->press();
    EXPECT_TRUE(net->rewardShownAd());
    run(30);
    close->press();
    EXPECT_FALSE(panelObject->activeSelf());
    // The headline is reset while closing, so it is already right before the panel is opened
    // again.
    EXPECT_EQ(headline->text, kWatchHeadline);

    open();
    EXPECT_TRUE(video->interactable);
    EXPECT_TRUE(close->interactable);
    EXPECT_EQ(headline->text, kWatchHeadline);
    // The hint hidden by the request stays hidden; the close button keeps "Done".
    EXPECT_FALSE(hint->gameObject().activeSelf());
    EXPECT_EQ(closeLabel->text, "Done");
    // Reopening wires each button once: one press, one request.
    video->press();
    EXPECT_TRUE(net->rewardShownAd());
    run(30);
    // Two rewards on an empty wallet: 1000 + 1000.
    EXPECT_EQ(coins(), 2000);
}

TEST_F(RewardPanel, DoneHidesTheObjectItIsGiven) {
    open();
    // Done acts on its argument, not on the panel itself; the loading object serves as an
    // arbitrary target. The call needs no ad manager.
    offer->Done(*loading);
    EXPECT_FALSE(loading->activeSelf());
}

}  // namespace
}  // namespace game
