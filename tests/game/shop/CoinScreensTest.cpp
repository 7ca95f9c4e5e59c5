// The garage's coin-pack and free-coins promotion screens: buttons hit by rays of at most 500
// units from the screen's camera.
#include "ShopTestSupport.h"

#include "engine/services/ServicesTestSupport.h"
#include "game/garage/BIKESelection.h"
#include "game/shop/InappPurchases.h"
#include "game/shop/freeCoinsADpromotion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game {
namespace {

using progresstest::snapshot;
using ::testing::ElementsAre;

class CoinPacks : public shoptest::StageTest {
  protected:
    CoinPacks() {
        garage = &host.createObject("Garage");
        // The garage starts hidden, so seeing it active after a click proves that the click opened
        // it.
        garage->setActive(false);
        screen = &host.createObject("CoinPacks");
        auto& packs = screen->addComponent<InappPurchases>();
        packs.bikeSelectionMenu = garage;
        packs.uiCamera = camera;
        // For i = 0, 1, 2 this gives buy1 at x = -2.5, buy2 at 0 and buy3 at 2.5, in a row 10
        // units from the camera.
        for (int i = 0; i < 3; ++i)
            box(("buy" + std::to_string(i + 1)).c_str(), {(i - 1) * 2.5f, 0, 10}, screen);
        box("BACK", {0, -2, 10}, screen);
        // About 671 units away, the root of 300² + 600², while the next box is about 447 away.
        // Both reuse names of near buttons, so a hit on them would write the same lines.
        box("buy1", {300, 0, 600}, screen);   // beyond the rays' reach
        box("buy3", {-200, 0, 400}, screen);  // within it
        // Closes the build that the base fixture's constructor opened; the step after it gives the
        // screen its first frame before a test clicks.
        host.endBuild();
        step();
    }
    eng::GameObject* garage = nullptr;
    eng::GameObject* screen = nullptr;
};

TEST_F(CoinPacks, APackButtonOnlyWritesItsLine) {
    setCoins(1234);
    eng::test::LogCapture log("shop", spdlog::level::info);
    // The whole store is compared, not just the coins, so a pack that wrote some other key would
    // be noticed.
    const auto before = snapshot(store);
    click({0, 0, 10});
    EXPECT_THAT(log.lines(), ElementsAre("CoinPacks    buy2", "Clicked on Buy 2"));
    EXPECT_EQ(snapshot(store), before);
    EXPECT_EQ(wallet->totalCoins, 1234);
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(CoinPacks, EachPackHasItsLine) {
    eng::test::LogCapture log("shop", spdlog::level::info);
    click({-2.5f, 0, 10});
    click({2.5f, 0, 10});
    EXPECT_THAT(log.lines(), ElementsAre("CoinPacks    buy1", "Clicked on Buy 1",
                                         "CoinPacks    buy3", "Clicked on Buy 3"));
}

TEST_F(CoinPacks, RaysEndAtFiveHundredUnits) {
    eng::test::LogCapture log("shop", spdlog::level::info);
    // On its way this ray crosses z = 10 at x = 5, well beside the near buy3 at 2.5, so no near
    // button can answer for the far one. The second ray passes buy1 in the same way at x = -5.
    click({300, 0, 600});
    EXPECT_TRUE(log.lines().empty());
    click({-200, 0, 400});
    EXPECT_THAT(log.lines(), ElementsAre("CoinPacks    buy3", "Clicked on Buy 3"));
}

TEST_F(CoinPacks, BackReturnsToTheGarage) {
    click({0, -2, 10});
    EXPECT_TRUE(garage->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
}

class Promotion : public shoptest::StageTest {
  protected:
    Promotion() {
        garage = &host.createObject("Garage");
        garage->setActive(false);
        // A child of the garage with its own active flag. `activeSelf` reads that flag alone, so
        // showing the garage does not by itself make the tag count as shown.
        priceTag = &host.createObject("PriceTag", garage);
        priceTag->setActive(false);
        screen = &host.createObject("FreeCoinsPromotion");
        auto& promo = screen->addComponent<freeCoinsADpromotion>();
        promo.BIKESelectionMenu = garage;
        promo.pricetag = priceTag;
        promo.uiCamera = camera;
        box("Download", {0, 0, 10}, screen);
        box("BACK", {0, -2, 10}, screen);
        host.endBuild();
        step();
    }
    eng::GameObject* garage = nullptr;
    eng::GameObject* priceTag = nullptr;
    eng::GameObject* screen = nullptr;
};

TEST_F(Promotion, DownloadDoesNothing) {
    const auto before = snapshot(store);
    click({0, 0, 10});
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(garage->activeSelf());
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(Promotion, LeavingWithTheFreeBikeKeepsThePriceTagHidden) {
    // The index is class-wide and outlives a test, so both leaving tests set it themselves. Index
    // 0 stands for the free bike.
    BIKESelection::BIKEIndex = 0;
    click({0, -2, 10});
    EXPECT_TRUE(garage->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(priceTag->activeSelf());
}

TEST_F(Promotion, LeavingWithAnotherBikeShowsThePriceTag) {
    BIKESelection::BIKEIndex = 3;
    click({0, -2, 10});
    EXPECT_TRUE(garage->activeSelf());
    EXPECT_TRUE(priceTag->activeSelf());
}

}  // namespace
}  // namespace game
