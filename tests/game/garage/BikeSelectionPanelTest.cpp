/*
 * Checks how a garage stat panel turns a bike index into three bar widths, and how upgrades reach
 * the stored stats. SetBikeSliderConfig looks at the panel's tag to pick speed, brake or handling,
 * fills the matching list and scales the bars by it. Upgrades instead act on the bike in the
 * class-wide BIKESelection::BIKEIndex, take coins from the store and write the new triple there,
 * so the test sets the panel again to see them.
 */
#include "game/garage/BikeSelectionPanel.h"

#include "game/progress/ArrayPrefs.h"
#include "game/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using progresstest::snapshot;

// A garage panel with its three bars, each with its own height and depth, and a wallet.
class BikeSelectionPanelTest : public progresstest::WalletTest {
  protected:
    BikeSelectionPanelTest() {
        auto& panelObject = host.createObject("SpeedPanel");
        panel = &panelObject.addComponent<BikeSelectionPanel>();
        for (auto [bar, name, height] :
             {std::tuple{&green, "Green", 2.0f}, std::tuple{&yellow, "Yellow", 3.0f},
              std::tuple{&red, "Red", 4.0f}}) {
            *bar = &host.createObject(name, &panelObject);
            (*bar)->transform().setLocalScale({9.0f, height, height + 1});
        }
        panel->green = green;
        panel->yellow = yellow;
        panel->red = red;
    }
    void SetUp() override { frame(); }

    glm::vec3 scaleOf(eng::GameObject* bar) const { return bar->transform().localScale(); }
    // The stat goes into x alone. Comparing y and z with each bar's own starting values catches a
    // refresh that rescales a whole bar or mixes two bars up.
    void expectBars(float g, float y, float r) const {
        EXPECT_EQ(scaleOf(green), glm::vec3(g, 2.0f, 3.0f));
        EXPECT_EQ(scaleOf(yellow), glm::vec3(y, 3.0f, 4.0f));
        EXPECT_EQ(scaleOf(red), glm::vec3(r, 4.0f, 5.0f));
    }

    BikeSelectionPanel* panel = nullptr;
    eng::GameObject* green = nullptr;
    eng::GameObject* yellow = nullptr;
    eng::GameObject* red = nullptr;
};

struct TagCase {
    const char* tag;
    float expected[3];
    // The list the panel is expected to fill for this tag.
    std::vector<float> BikeSelectionPanel::*field;
};

class BikeSelectionPanelTagTest : public BikeSelectionPanelTest,
                                  public ::testing::WithParamInterface<TagCase> {};

TEST_P(BikeSelectionPanelTagTest, TheTagChoosesTheStatShown) {
    const auto& c = GetParam();
    panel->gameObject().setTag(c.tag);
    panel->SetBikeSliderConfig(2);
    expectBars(c.expected[0], c.expected[1], c.expected[2]);
    // Speed and handling have the same triple for bike 2, so the bars alone cannot tell them
    // apart; the filled list can.
    EXPECT_EQ(panel->*c.field, std::vector<float>(c.expected, c.expected + 3));
    EXPECT_TRUE(panel->bikeConfig.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Tags, BikeSelectionPanelTagTest,
    ::testing::Values(TagCase{"SpeedSlider", {0.5f, 0.6f, 0.7f}, &BikeSelectionPanel::speed},
                      TagCase{"BrakeSlider", {0.4f, 0.5f, 0.6f}, &BikeSelectionPanel::brake},
                      TagCase{
                          "HandlingSlider", {0.5f, 0.6f, 0.7f}, &BikeSelectionPanel::handling}));

TEST_F(BikeSelectionPanelTest, AnUntaggedPanelLeavesItsBarsAlone) {
    panel->SetBikeSliderConfig(2);
    // 9 is the width the fixture gives each bar, well outside the stats shown here, so it marks a
    // bar nobody touched.
    expectBars(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(panel->speed.empty() && panel->brake.empty() && panel->handling.empty());
}

TEST_F(BikeSelectionPanelTest, IndicesWithoutARowShowEmptyBars) {
    panel->gameObject().setTag("SpeedSlider");
    // The bikes are 0 to 5, so 6 is one past the last. The bars drop to 0 instead of keeping their
    // old width.
    panel->SetBikeSliderConfig(6);
    expectBars(0.0f, 0.0f, 0.0f);
}

TEST_F(BikeSelectionPanelTest, UpgradesGoToTheSelectedBikeAndRefreshShowsThem) {
    panel->gameObject().setTag("BrakeSlider");
    store.setInt("TotalCoins", 1000);
    BIKESelection::BIKEIndex = 3;
    // Any panel serves all three upgrades, and makes its catalogue when it has none.
    ASSERT_FALSE(panel->bikeConfig.has_value());
    EXPECT_TRUE(panel->UpdateBrake());
    EXPECT_TRUE(panel->bikeConfig.has_value());
    // Stat keys count bikes from one while the upgrade key uses the index itself: bike 3 has
    // "BikeBrake4" but "bikeupdate3".
    EXPECT_EQ(store.getString("BikeBrake4"), "0.7|0.8|0.8");
    EXPECT_EQ(store.getString("bikeupdate3"), "0|1|0");
    EXPECT_FALSE(panel->UpdateSpeed()) << "the second upgrade costs 1000 more than is left";

    panel->SetBikeSliderConfig(BIKESelection::BIKEIndex);
    expectBars(0.7f, 0.8f, 0.8f);

    store.setInt("TotalCoins", 2000);
    BIKESelection::BIKEIndex = 5;
    EXPECT_TRUE(panel->UpdateHandling());
    EXPECT_EQ(store.getString("BikeHandling6"), "0.9|1|1");
}

TEST_F(BikeSelectionPanelTest, ADamagedTripleAbandonsTheRefresh) {
    panel->gameObject().setTag("SpeedSlider");
    // Built before the snapshot so that anything its construction stores is already there, and the
    // comparison below sees just what the refresh does.
    BikeConfiguration{};
    // Two values where three are needed, for the bike with index 1. The refresh throws before it
    // changes a bar, the list or the store.
    store.setString("BikeSpeed2", "0.4|0.5");
    const auto before = snapshot(store);
    EXPECT_THROW(panel->SetBikeSliderConfig(1), ArrayFormatError);
    expectBars(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(panel->speed.empty());
    EXPECT_EQ(snapshot(store), before);
}

}  // namespace
}  // namespace game
