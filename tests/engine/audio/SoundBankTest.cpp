#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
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

// A sound added with its shape is one clip for the whole process, handed out before it is
// rendered: its length is there at once, the samples are made the first time they are read
// (once, whoever reads them), and what only looks at the length never renders anything.
TEST(SoundBank, SharedClipIsRenderedOnceWhenFirstRead) {
    std::atomic<int> made = 0;
    SoundBank::add("bank-test-hum",
                   [&made] {
                       ++made;
                       return AudioClip("hum", AudioClip::kDefaultSampleRate, 1,
                                        std::vector<float>(40, 0.5f));
                   },
                   true, {AudioClip::kDefaultSampleRate, 1, 40});
    const AudioClipPtr a = SoundBank::clip("bank-test-hum");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, SoundBank::clip("bank-test-hum"));
    EXPECT_EQ(a->frameCount(), 40u);
    EXPECT_DOUBLE_EQ(a->length(), 40.0 / AudioClip::kDefaultSampleRate);
    EXPECT_FALSE(a->empty());
    EXPECT_EQ(a->name(), "bank-test-hum");
    EXPECT_FALSE(a->ready());
    EXPECT_EQ(made, 0);

    EXPECT_FLOAT_EQ(a->peak(), 0.5f);
    EXPECT_TRUE(a->ready());
    ASSERT_EQ(a->samples().size(), 40u);
    EXPECT_EQ(made, 1);

    // A sound added again is a new clip for whoever asks next; holders keep the one they have.
    SoundBank::add(
        "bank-test-hum",
        [] { return AudioClip("hum", AudioClip::kDefaultSampleRate, 1, std::vector<float>(8)); },
        true, {AudioClip::kDefaultSampleRate, 1, 8});
    EXPECT_EQ(SoundBank::clip("bank-test-hum")->frameCount(), 8u);
    EXPECT_EQ(a->frameCount(), 40u);
    EXPECT_FALSE(SoundBank::clip("bank-test-kazoo"));
}

// A sound added without a shape cannot be handed out unrendered: the first ask renders it.
TEST(SoundBank, SharedClipWithoutAShapeIsRenderedWhenAskedFor) {
    int made = 0;
    SoundBank::add("bank-test-blip", [&made] {
        ++made;
        return silence("blip", 12);
    });
    const AudioClipPtr c = SoundBank::clip("bank-test-blip");
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->ready());
    EXPECT_EQ(c->frameCount(), 12u);
    (void)SoundBank::clip("bank-test-blip");
    EXPECT_EQ(made, 1);
}

// The worker renders every shaped sound; players reading a sound meanwhile get the same samples
// and no sound is rendered twice, whoever gets there first.
TEST(SoundBank, BackgroundRenderingMakesEachSoundOnce) {
    constexpr int kSounds = 6;
    std::vector<std::atomic<int>> made(kSounds);
    std::vector<std::string> names;
    for (int i = 0; i < kSounds; ++i) {
        names.push_back("bank-test-worker-" + std::to_string(i));
        SoundBank::add(names.back(),
                       [&made, i] {
                           ++made[static_cast<std::size_t>(i)];
                           std::vector<float> s(20000);
                           for (std::size_t k = 0; k < s.size(); ++k)
                               s[k] = static_cast<float>(k * 7 % 100) / 100.0f;
                           return AudioClip("w", AudioClip::kDefaultSampleRate, 1, std::move(s));
                       },
                       false, {AudioClip::kDefaultSampleRate, 1, 20000});
    }
    std::vector<AudioClipPtr> clips;
    for (const auto& n : names)
        clips.push_back(SoundBank::clip(n));
    {
        BackgroundWork worker = SoundBank::renderInBackground();
        EXPECT_TRUE(worker.started());
        // The player reads them from the last, meeting the worker on the way.
        for (auto it = clips.rbegin(); it != clips.rend(); ++it)
            EXPECT_FLOAT_EQ((*it)->samples()[99], 0.93f);
    }
    for (int i = 0; i < kSounds; ++i) {
        EXPECT_TRUE(clips[static_cast<std::size_t>(i)]->ready());
        EXPECT_EQ(made[static_cast<std::size_t>(i)], 1) << names[static_cast<std::size_t>(i)];
    }
}

}  // namespace
}  // namespace eng
