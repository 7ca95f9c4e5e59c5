/*
 * Checks the stored bike catalogue and the paid upgrades that change it. Creating a
 * BikeConfiguration writes the rows that are missing; an upgrade then raises one stat, its level
 * and its next price, and takes the coins through the registered wallet. Stats are keyed from one
 * and levels and prices from zero, so bike 0 owns both BikeSpeed1 and bikeupdate0. Most checks
 * read the raw stored text, and snapshots of the whole store prove that a refused or failed
 * upgrade changed nothing.
 */
#include "game/progress/BikeConfiguration.h"

#include "ProgressTestSupport.h"
#include "game/progress/ArrayPrefs.h"
#include "game/progress/ProgressKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using progresstest::snapshot;
using ::testing::ElementsAre;

// A store with the catalogue written and a registered wallet holding `coins`.
class BikeConfigurationTest : public progresstest::WalletTest {
  protected:
    void SetUp() override {
        frame();
        config.emplace();
    }
    // Writes the balance straight to the store, so the wallet's shown text does not come from here
    // but from a purchase.
    void setCoins(int coins) { store.setInt("TotalCoins", coins); }
    int coins() const { return store.getInt("TotalCoins"); }

    // Optional so that the catalogue is written in SetUp, not while the fixture's members are
    // being constructed.
    std::optional<BikeConfiguration> config;
};

TEST_F(BikeConfigurationTest, FirstCreationWritesEveryRowAndASecondWritesNothing) {
    // The columns are speed, brake and handling. In each triple the first two values climb with
    // upgrades until they reach the third, the maximum.
    const char* expected[6][3] = {{"0.3|0.4|0.5", "0.2|0.3|0.4", "0.2|0.3|0.4"},
                                  {"0.4|0.5|0.6", "0.2|0.3|0.4", "0.3|0.4|0.5"},
                                  {"0.5|0.6|0.7", "0.4|0.5|0.6", "0.5|0.6|0.7"},
                                  {"0.6|0.7|0.8", "0.6|0.7|0.8", "0.5|0.6|0.7"},
                                  {"0.7|0.8|0.9", "0.7|0.8|0.9", "0.7|0.8|0.9"},
                                  {"0.8|0.9|1", "0.8|0.9|1", "0.8|0.9|1"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("bike " + std::to_string(i));
        EXPECT_EQ(store.getString(keys::bikeSpeedKey(i)), expected[i][0]);
        EXPECT_EQ(store.getString(keys::bikeBrakeKey(i)), expected[i][1]);
        EXPECT_EQ(store.getString(keys::bikeHandlingKey(i)), expected[i][2]);
        EXPECT_EQ(store.getString(keys::bikeUpdateKey(i)), "0|0|0");
        EXPECT_EQ(store.getString(keys::bikeUpdatePriceKey(i)), "1000|1000|1000");
    }
    EXPECT_EQ(store.getInt("startup"), 1);
    // Six rows of five keys and "startup", nothing else.
    EXPECT_EQ(store.keys().size(), 6u * 5u + 1u);
    // The literal names pin the two numberings: the last row is BikeSpeed6 but bikeupdate5.
    EXPECT_TRUE(store.hasKey("BikeSpeed6") && store.hasKey("bikeupdate5") &&
                store.hasKey("bikeupdateprice5") && store.hasKey("BikeHandling1"));

    setCoins(1000);
    // Changes a row first, so a second creation that rewrote the catalogue would be noticed.
    ASSERT_TRUE(config->UpdateBikeSpeed(0));
    const auto before = snapshot(store);
    BikeConfiguration again;
    EXPECT_EQ(snapshot(store), before);
    EXPECT_THAT(again.GetBikeSpeed(0), ElementsAre(0.4f, 0.5f, 0.5f));
}

TEST_F(BikeConfigurationTest, ProgressSavedBeforeTheSixthRowGetsOnlyThatRow) {
    // Removes the five keys of the last row, which leaves a store as it was with five bikes.
    // "startup" stays set, so the row has to be filled in although the first start is already
    // recorded.
    for (const char* key :
         {"BikeSpeed6", "BikeBrake6", "BikeHandling6", "bikeupdate5", "bikeupdateprice5"})
        store.deleteKey(key);
    // Differs from the catalogue's 0.3|0.4|0.5, so overwriting an existing row would show.
    store.setString("BikeSpeed1", "0.5|0.5|0.5");
    // The temporary is made only for what its constructor writes.
    BikeConfiguration{};
    EXPECT_EQ(store.getString("BikeSpeed1"), "0.5|0.5|0.5");
    EXPECT_EQ(store.getString("BikeSpeed6"), "0.8|0.9|1");
    EXPECT_EQ(store.getString("bikeupdateprice5"), "1000|1000|1000");
}

TEST_F(BikeConfigurationTest, SpeedOfTheFirstBikeClimbsTwiceThenStops) {
    // One coin short of the first price of 1000, so nothing may be taken or raised.
    setCoins(999);
    auto before = snapshot(store);
    EXPECT_FALSE(config->UpdateBikeSpeed(0));
    EXPECT_EQ(snapshot(store), before);

    setCoins(1000);
    EXPECT_TRUE(config->UpdateBikeSpeed(0));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(wallet->lastShownText, "0");
    EXPECT_EQ(store.getString("BikeSpeed1"), "0.4|0.5|0.5");
    EXPECT_EQ(store.getString("bikeupdate0"), "1|0|0");
    // Only the price of the stat that was bought rises; the entries are in the order speed, brake,
    // handling.
    EXPECT_EQ(store.getString("bikeupdateprice0"), "2000|1000|1000");

    setCoins(2500);
    EXPECT_TRUE(config->UpdateBikeSpeed(0));
    // The second step costs 2000: 2500 - 2000 = 500. The middle value already stands at the
    // maximum and stays there while the first catches up.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(store.getString("BikeSpeed1"), "0.5|0.5|0.5");
    EXPECT_EQ(store.getString("bikeupdate0"), "2|0|0");
    EXPECT_EQ(store.getString("bikeupdateprice0"), "3000|1000|1000");

    before = snapshot(store);
    // At the maximum the call still returns true but charges and writes nothing, so true does not
    // mean that something was bought.
    EXPECT_TRUE(config->UpdateBikeSpeed(0));
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(BikeConfigurationTest, BrakeOfBikeThreeReachesItsMaximumInTwoSteps) {
    setCoins(10000);
    ASSERT_TRUE(config->UpdateBikeBrake(3));
    EXPECT_EQ(store.getString("BikeBrake4"), "0.7|0.8|0.8");
    // FloatEq allows for rounding in the second value. The first must equal 0.7f exactly, which
    // the sum 0.6f + 0.1f does not.
    EXPECT_THAT(config->brake, ElementsAre(0.7f, ::testing::FloatEq(0.8f), 0.8f));
    ASSERT_TRUE(config->UpdateBikeBrake(3));
    EXPECT_EQ(store.getString("BikeBrake4"), "0.8|0.8|0.8");
    EXPECT_EQ(store.getString("bikeupdate3"), "0|2|0");
    // The two steps cost 1000 + 2000, which leaves 7000 of 10000.
    EXPECT_EQ(coins(), 7000);
}

TEST_F(BikeConfigurationTest, EveryStatOfEveryBikeTakesExactlyTwoPaidUpgrades) {
    using Upgrade = bool (BikeConfiguration::*)(int);
    // In the order of the stat index below, so the getter chosen further down matches the upgrade
    // that was called.
    const Upgrade upgrades[3] = {&BikeConfiguration::UpdateBikeSpeed,
                                 &BikeConfiguration::UpdateBikeBrake,
                                 &BikeConfiguration::UpdateBikeHandling};
    // Enough for all of them: 6 bikes x 3 stats x 3000 = 54000.
    setCoins(1000000);
    for (int bike = 0; bike < 6; ++bike) {
        for (int stat = 0; stat < 3; ++stat) {
            SCOPED_TRACE("bike " + std::to_string(bike) + " stat " + std::to_string(stat));
            const int start = coins();
            EXPECT_TRUE(((*config).*upgrades[stat])(bike));
            EXPECT_TRUE(((*config).*upgrades[stat])(bike));
            EXPECT_EQ(coins(), start - 3000);
            const auto before = snapshot(store);
            EXPECT_TRUE(((*config).*upgrades[stat])(bike));
            EXPECT_EQ(snapshot(store), before);
            const std::vector<float> t = stat == 0   ? config->GetBikeSpeed(bike)
                                         : stat == 1 ? config->GetBikeBrake(bike)
                                                     : config->GetBikeHandling(bike);
            ASSERT_EQ(t.size(), 3u);
            // Exact comparison works because at the maximum all three are read from the same text.
            EXPECT_EQ(t[0], t[2]);
            EXPECT_EQ(t[1], t[2]);
        }
    }
    EXPECT_EQ(store.getString("BikeHandling6"), "1|1|1");
    EXPECT_EQ(store.getString("bikeupdateprice5"), "3000|3000|3000");
}

// Rows run from 0 to 5, so -1 and 6 are the nearest indices outside. An upgrade there reports
// true, yet takes no coins and creates no keys.
TEST_F(BikeConfigurationTest, IndicesWithoutARowReadZerosAndUpgradeForFree) {
    setCoins(5000);
    const auto before = snapshot(store);
    for (int bike : {-1, 6, 100}) {
        SCOPED_TRACE(bike);
        EXPECT_THAT(config->GetBikeSpeed(bike), ElementsAre(0.0f, 0.0f, 0.0f));
        EXPECT_THAT(config->GetBikeBrake(bike), ElementsAre(0.0f, 0.0f, 0.0f));
        EXPECT_THAT(config->GetBikeHandling(bike), ElementsAre(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(config->UpdateBikeHandling(bike));
        EXPECT_TRUE(config->UpdateBikeSpeed(bike));
    }
    EXPECT_EQ(snapshot(store), before);
    EXPECT_THAT(config->GetBikeHandling(5), ElementsAre(0.8f, 0.9f, 1.0f));
}

// Levels of one bike before and after buying its brake, the middle entry, with the exact cost. A
// cost of 0 marks a level that is not charged.
struct LevelCase {
    const char* levels;
    int cost;
    const char* levelsAfter;
    const char* pricesAfter;
};

class BikeConfigurationPriceTest : public BikeConfigurationTest,
                                   public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BikeConfigurationPriceTest, PriceFollowsTheLevelBought) {
    const auto& c = GetParam();
    store.setString("bikeupdate2", c.levels);
    setCoins(c.cost);
    // Bike 2, stat 1. The charge follows the level and not the stored price, which is still 1000
    // here: level 6 costs (6 + 1) x 1000 = 7000, and the next price becomes 8000.
    ASSERT_TRUE(config->calculateAmountAndDeduct(2, 1));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store.getString("bikeupdate2"), c.levelsAfter);
    EXPECT_EQ(store.getString("bikeupdateprice2"), c.pricesAfter);
    // Repeats the purchase from the same level with one coin less. Free levels are left out, since
    // they have no lower balance to try.
    if (c.cost > 0) {
        store.setString("bikeupdate2", c.levels);
        setCoins(c.cost - 1);
        const auto before = snapshot(store);
        EXPECT_FALSE(config->calculateAmountAndDeduct(2, 1));
        EXPECT_EQ(snapshot(store), before);
    }
}

// Levels 0 and 6 are charged; 7 and -1 are not. The free steps still raise the level by one but
// leave the price row as the catalogue wrote it.
INSTANTIATE_TEST_SUITE_P(Levels, BikeConfigurationPriceTest,
                         ::testing::Values(LevelCase{"0|0|0", 1000, "0|1|0", "1000|2000|1000"},
                                           LevelCase{"5|6|5", 7000, "5|7|5", "1000|8000|1000"},
                                           LevelCase{"0|7|0", 0, "0|8|0", "1000|1000|1000"},
                                           LevelCase{"0|-1|0", 0, "0|0|0", "1000|1000|1000"}));

TEST_F(BikeConfigurationTest, DamagedStoredArraysAbandonTheUpgradeWithNothingChanged) {
    setCoins(5000);
    struct Damage {
        const char* key;
        const char* text;
    };
    // The speed, level and price arrays are each damaged twice, once with a piece that is not a
    // number and once with too few pieces. All must be found bad before anything is paid or
    // written.
    for (const Damage& d :
         {Damage{"BikeSpeed1", "0.3|x|0.5"}, Damage{"BikeSpeed1", "0.3|0.4"},
          Damage{"bikeupdate0", "1||0"}, Damage{"bikeupdate0", "0|0"},
          Damage{"bikeupdateprice0", "1000|oops|1000"}, Damage{"bikeupdateprice0", "1000"}}) {
        SCOPED_TRACE(std::string(d.key) + " = " + d.text);
        const std::string good = store.getString(d.key);
        store.setString(d.key, d.text);
        const auto before = snapshot(store);
        EXPECT_THROW(config->UpdateBikeSpeed(0), ArrayFormatError);
        // The balance is part of the store, so this also shows that no coins were taken.
        EXPECT_EQ(snapshot(store), before);
        // Put back so that each round has only one damaged array, and so that the upgrade after
        // the loop can succeed.
        store.setString(d.key, good);
    }
    EXPECT_TRUE(config->UpdateBikeSpeed(0));
}

TEST_F(BikeConfigurationTest, WithoutARegisteredWalletTheUpgradeIsRefused) {
    setCoins(5000);
    // The stored 5000 coins would be enough, but payment goes through the registered wallet, so
    // without one the upgrade returns false and does not touch the balance.
    TotalCoins::staticInstance.reset();
    const auto before = snapshot(store);
    EXPECT_FALSE(config->UpdateBikeSpeed(0));
    EXPECT_EQ(snapshot(store), before);
}

}  // namespace
}  // namespace game
