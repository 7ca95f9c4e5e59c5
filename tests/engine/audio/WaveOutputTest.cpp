// The Wave output: OpenAL's mix rendered on a loopback device in game time and read back.

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace eng {
namespace {

using test::makeSine;
using test::mixToMono;

constexpr int kRate = 44100;

class WaveOutput : public ::testing::Test {
  protected:
    // Plays `clip` once on a fresh Wave engine through the given frame times; returns the file.
    AudioClip capture(const AudioClipPtr& clip, const std::vector<double>& frameTimes,
                      float pitch = 1.0f, float volume = 1.0f, float master = 1.0f) {
        const auto path = dir_.file("capture" + std::to_string(captures_++) + ".wav");
        {
            auto engine = AudioEngine::create(AudioMode::wave(path));
            EXPECT_EQ(engine->output(), AudioOutput::Wave);
            engine->setMasterVolume(master);
            auto source = engine->createSource();
            source->setClip(clip);
            source->setPitch(pitch);
            source->setVolume(volume);
            source->play();
            for (double dt : frameTimes)
                engine->update(dt);
        }  // the engine's end finishes the file
        auto read = readWav(path);
        EXPECT_TRUE(read.has_value());
        return read ? *read : AudioClip();
    }

    static std::vector<double> frames(int count, double dt = 1.0 / 60.0) {
        return std::vector<double>(static_cast<std::size_t>(count), dt);
    }

    test::TempDir dir_;
    int captures_ = 0;
};

TEST_F(WaveOutput, SinePlayedAtPitchOneAndAHalfSoundsAFifthUp) {
    const AudioClip mix = capture(makeSine(440.0, 1.0), frames(60), 1.5f);
    ASSERT_EQ(mix.channels(), 2);
    ASSERT_EQ(mix.sampleRate(), kRate);
    const auto mono = mixToMono(mix);
    ASSERT_EQ(mono.size(), static_cast<std::size_t>(kRate));

    // The clip lasts 1/1.5 s at this pitch; measure well inside it.
    const std::span<const float> tone(mono.data() + kRate / 20, kRate / 2);
    EXPECT_NEAR(test::zeroCrossingHz(tone, kRate), 660.0, 2.0);
    EXPECT_NEAR(test::dominantHz(tone, kRate, 0), 660.0, kRate / 4096.0);
    EXPECT_GT(test::peakOf(tone), 0.1f);

    // And after its end there is silence, not a longer tail.
    const std::span<const float> after(mono.data() + kRate * 7 / 10, kRate * 3 / 10);
    EXPECT_LT(test::peakOf(after), 1e-4f);
}

TEST_F(WaveOutput, FileHoldsExactlyTheGameTimeOfTheUpdates) {
    struct Case {
        const char* what;
        std::vector<double> frameTimes;
    };
    const std::vector<Case> cases = {
        {"steady 60 fps", frames(90)},
        {"uneven frames", {0.001, 0.25, 1.0 / 60.0, 0.5, 1.0 / 144.0, 0.0, 0.123}},
        {"thousands of tiny frames", frames(5000, 1.0 / 3000.0)},
        {"one long hitch", {2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double total = std::accumulate(c.frameTimes.begin(), c.frameTimes.end(), 0.0);
        const AudioClip mix = capture(makeSine(440.0, 0.2), c.frameTimes);
        EXPECT_EQ(mix.frameCount(), static_cast<std::size_t>(std::llround(total * kRate)));
    }
}

// A clip made when first played sounds from the frame it was played in: the wave output waits
// for its samples rather than start it late, so the file is the same as with a ready clip.
TEST_F(WaveOutput, DeferredClipSoundsFromTheFrameItIsPlayedIn) {
    const AudioClipPtr ready = makeSine(440.0, 0.3);
    const auto deferred = std::make_shared<const AudioClip>(
        AudioClip::deferred("sine", kRate, 1, ready->frameCount(), [ready] { return *ready; }));
    const auto fromReady = mixToMono(capture(ready, frames(30)));
    const auto fromDeferred = mixToMono(capture(deferred, frames(30)));
    ASSERT_EQ(fromReady.size(), fromDeferred.size());
    EXPECT_GT(test::peakOf(std::span<const float>(fromDeferred.data(), kRate / 60)), 0.1f);
    EXPECT_EQ(fromReady, fromDeferred);
}

TEST_F(WaveOutput, SourceAndMasterVolumeScaleTheMix) {
    const AudioClipPtr clip = makeSine(440.0, 0.5);
    const float full = test::peakOf(mixToMono(capture(clip, frames(20))));
    const float quarter = test::peakOf(mixToMono(capture(clip, frames(20), 1.0f, 0.5f, 0.5f)));
    ASSERT_GT(full, 0.1f);
    EXPECT_NEAR(quarter / full, 0.25f, 0.01f);
}

TEST_F(WaveOutput, UnwritablePathFallsBackToSilentOutput) {
    auto engine = AudioEngine::create(AudioMode::wave(dir_.file("no/such/dir/mix.wav")));
    EXPECT_EQ(engine->output(), AudioOutput::Silent);
    auto source = engine->createSource();
    source->setClip(makeSine(440.0, 0.5));
    source->play();
    engine->update(0.4);
    EXPECT_TRUE(source->isPlaying());
    engine->update(0.2);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace eng
