#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace eng {
namespace {

AudioClip silence(std::string name, std::size_t frames) {
    return AudioClip(std::move(name), AudioClip::kDefaultSampleRate, 1,
                     std::vector<float>(frames, 0.0f));
}

// The bank renders a sound each time it is asked for one, by name, and keeps what it was told
// about looping; a second add of a name replaces the first; an unknown name gives nothing.
TEST(SoundBank, MakesNamedSoundsOnDemand) {
    int made = 0;
    SoundBank::add("bank-test-tick", [&made] {
        ++made;
        return silence("tick", 10);
    });
    SoundBank::add(
        "bank-test-loop", [] { return silence("loop", 20); }, true);
    EXPECT_EQ(made, 0);  // nothing is rendered before it is asked for

    const auto tick = SoundBank::make("bank-test-tick");
    ASSERT_TRUE(tick.has_value());
    EXPECT_EQ(tick->frameCount(), 10u);
    EXPECT_EQ(made, 1);
    (void)SoundBank::make("bank-test-tick");
    EXPECT_EQ(made, 2);

    EXPECT_FALSE(SoundBank::isLoop("bank-test-tick"));
    EXPECT_TRUE(SoundBank::isLoop("bank-test-loop"));

    SoundBank::add("bank-test-tick", [] { return silence("tock", 30); });
    EXPECT_EQ(SoundBank::make("bank-test-tick")->frameCount(), 30u);
    const auto names = SoundBank::names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "bank-test-tick"), 1);

    EXPECT_FALSE(SoundBank::has("bank-test-kazoo"));
    EXPECT_FALSE(SoundBank::make("bank-test-kazoo").has_value());
    EXPECT_FALSE(SoundBank::isLoop("bank-test-kazoo"));
}

}  // namespace
}  // namespace eng
