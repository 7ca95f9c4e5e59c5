// The house ads' picker: every creative the game supplies gets its turn over seeds, a seed
// repeats the same ads, a rewarded ad never shows a creative kept out of rewarded ads, and the
// same creative does not come twice in a row.

#include "engine/ui/HouseAdCreative.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Only "video" has inRewarded off, so an ordinary ad is drawn from five creatives and a rewarded
// one from four. Tests that name the ids rely on this list.
std::vector<HouseAdCreative> creatives() {
    std::vector<HouseAdCreative> out;
    for (const char* id : {"bike", "nitrous", "magnet", "headset", "video"}) {
        HouseAdCreative c;
        c.id = id;
        c.inRewarded = std::string(id) != "video";
        out.push_back(c);
    }
    return out;
}

// Each call builds its own picker, so two calls with the same arguments start from the same state
// and can be compared. Within one call the picker is kept, which lets its memory of the last ad
// act across the run. A pick without a value is recorded as "none".
std::vector<std::string> picks(std::uint64_t seed, bool rewarded, int count) {
    HouseAdPicker picker(seed);
    const auto all = creatives();
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        auto chosen = picker.pick(all, rewarded);
        out.push_back(chosen ? all[*chosen].id : "none");
    }
    return out;
}

}  // namespace

TEST(HouseAdPicker, FirstAdsOverSeedsCoverEveryCreative) {
    std::set<std::string> first;
    for (std::uint64_t seed = 1; seed <= 60; ++seed)
        first.insert(picks(seed, false, 1).front());
    // Equality also fails on a stray "none", which a mere check for the five ids would let
    // through.
    EXPECT_EQ(first, (std::set<std::string>{"bike", "nitrous", "magnet", "headset", "video"}));
}

TEST(HouseAdPicker, RulesHoldForEverySeed) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (rewarded ? " rewarded" : ""));
            // Thirty picks from four or five creatives force each run to reuse some, so the rule
            // on neighbours is really put to work.
            const auto run = picks(seed, rewarded, 30);
            EXPECT_EQ(run, picks(seed, rewarded, 30)) << "a seed repeats its ads";
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (rewarded) {
                    EXPECT_NE(run[i], "video") << "no video ad inside the video";
                }
                if (i > 0) {
                    EXPECT_NE(run[i], run[i - 1]) << "no creative twice in a row";
                }
            }
        }
    }
}

TEST(HouseAdPicker, NothingToShowGivesNoCreative) {
    HouseAdPicker picker(1);
    EXPECT_FALSE(picker.pick({}, false).has_value());
    HouseAdCreative onlyVideo;
    onlyVideo.id = "video";
    onlyVideo.inRewarded = false;
    EXPECT_FALSE(picker.pick({onlyVideo}, true).has_value());
    // The same picker goes on after two empty results. The next line picks the lone creative a
    // second time running, where the rule against repeats has to give way.
    auto again = picker.pick({onlyVideo}, false);
    ASSERT_TRUE(again.has_value()) << "a lone creative may repeat";
    EXPECT_EQ(*picker.pick({onlyVideo}, false), 0u);
}
