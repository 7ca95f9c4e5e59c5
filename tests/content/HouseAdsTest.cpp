// The game's house ads: the offers a player may want (locked bikes with top speed and price, the
// shop's packs, headset mode, coins for a video), each with a picture drawn from the game's own
// models, short texts, and none advertising the game itself.

#include "content/HouseAds.h"
#include "engine/core/Current.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ProgressKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

using ::testing::HasSubstr;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

class HouseAds : public ::testing::Test {
  protected:
    void SetUp() override { eng::setCurrent<eng::SettingsStore>(&store); }
    void TearDown() override { eng::setCurrent<eng::SettingsStore>(nullptr); }
    eng::SettingsStore store = eng::SettingsStore::inMemory();
};

const eng::HouseAdCreative* find(const std::vector<eng::HouseAdCreative>& all,
                                 const std::string& id) {
    for (const auto& c : all)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

TEST_F(HouseAds, OfferTheGamesOwnThingsAndNeverTheGame) {
    const auto all = content::houseAdCreatives();
    std::set<std::string> ids;
    for (const auto& c : all) {
        SCOPED_TRACE(c.id);
        ids.insert(c.id);
        for (const std::string& text : {c.headline, c.detail, c.call, c.banner}) {
            EXPECT_FALSE(text.empty());
            EXPECT_LE(text.size(), 60u) << "short texts: " << text;
            for (const char* name : {"tarmac", "comet", "play now"})
                EXPECT_THAT(lower(text), ::testing::Not(HasSubstr(name)));
        }
        ASSERT_NE(c.picture, nullptr);
        // The card's picture frame, known before anything is painted.
        EXPECT_EQ(c.picture->width(), 352);
        EXPECT_EQ(c.picture->height(), 220);
        // A picture, not a plain fill: many colours drawn.
        std::set<std::uint32_t> colours;
        const auto& px = c.picture->pixels();
        for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 7)
            colours.insert(static_cast<std::uint32_t>(px[i]) << 16 | px[i + 1] << 8 | px[i + 2]);
        EXPECT_GT(colours.size(), 40u);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"bike-1", "bike-2", "bike-3", "bike-4", "bike-5",
                                          "nitrous", "magnet", "headset", "video-coins"}));

    const auto* bike = find(all, "bike-5");
    ASSERT_NE(bike, nullptr);
    EXPECT_THAT(bike->detail, HasSubstr("180 kmh"));
    EXPECT_THAT(bike->call, HasSubstr("6500"));
    EXPECT_THAT(find(all, "nitrous")->call, HasSubstr("200"));
    EXPECT_THAT(find(all, "magnet")->call, HasSubstr("1000"));
    const auto* video = find(all, "video-coins");
    EXPECT_THAT(video->headline, HasSubstr("1000"));
    EXPECT_FALSE(video->inRewarded) << "a rewarded video never advertises rewarded videos";
}

TEST_F(HouseAds, BikesAlreadyOwnedAreNotOffered) {
    store.setInt(game::keys::bikePurchasedKey(2), 1);
    const auto all = content::houseAdCreatives();
    EXPECT_EQ(find(all, "bike-2"), nullptr);
    EXPECT_NE(find(all, "bike-3"), nullptr);
    EXPECT_EQ(find(all, "bike-0"), nullptr) << "the first bike is free and always owned";
}
