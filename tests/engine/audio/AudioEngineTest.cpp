// Choosing an output: a device when there is one, silence when there is none.

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace eng {
namespace {

TEST(AudioEngine, DeviceModeOpensOpenAlsDevice) {
    test::useNullAudioDriverByDefault();
    auto engine = AudioEngine::create(AudioMode::device());
    ASSERT_EQ(engine->output(), AudioOutput::Device);
    auto source = engine->createSource();
    source->setClip(test::makeSine(440.0, 5.0));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    engine->update(1.0 / 60.0);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

// A clip not rendered yet never holds up the frame that plays it on the device: it is rendered
// on another thread, the voice counts as playing meanwhile and starts once the samples are there.
TEST(AudioEngine, DeviceRendersADeferredClipOffTheFrame) {
    test::useNullAudioDriverByDefault();
    auto engine = AudioEngine::create(AudioMode::device());
    ASSERT_EQ(engine->output(), AudioOutput::Device);
    const AudioClipPtr sine = test::makeSine(440.0, 5.0);
    std::atomic<bool> letGo = false;
    const std::thread::id player = std::this_thread::get_id();
    std::thread::id renderedOn;
    const auto clip = std::make_shared<const AudioClip>(
        AudioClip::deferred("sine", sine->sampleRate(), 1, sine->frameCount(), [&] {
            renderedOn = std::this_thread::get_id();
            // Held until the player has gone on (unless the player is rendering it itself).
            while (!letGo && renderedOn != player)
                std::this_thread::yield();
            return *sine;
        }));
    auto source = engine->createSource();
    source->setClip(clip);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(clip->ready());
    engine->update(1.0 / 60.0);
    EXPECT_TRUE(source->isPlaying());
    letGo = true;
    while (!clip->ready())
        std::this_thread::yield();
    EXPECT_NE(renderedOn, player);
    engine->update(1.0 / 60.0);  // starts the voice on OpenAL's source
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

// OpenAL reads its driver list once per process, so a machine with no device is played out in
// a child process of its own.
TEST(AudioEngineDeathTest, DeviceModeWithoutADeviceFallsBackToSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
            auto engine = AudioEngine::create(AudioMode::device());
            auto source = engine->createSource();
            source->setClip(test::makeSine(440.0, 0.5));
            source->play();
            const bool playing = source->isPlaying();
            engine->update(0.6);
            const bool ended = !source->isPlaying();
            std::exit(engine->output() == AudioOutput::Silent && playing && ended ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A device opened on another thread while the game starts: nothing the game does before the
// opening waits for it. A sound started meanwhile counts as playing and starts on the device with
// the first update after the opening; one stopped meanwhile never starts; the output waits.
TEST(AudioEngine, DeviceOpenedElsewhereKeepsWhatCameBeforeTheOpening) {
    test::useNullAudioDriverByDefault();
    auto opening = AudioEngine::openDeviceElsewhere();
    AudioEngine& engine = *opening.engine;
    engine.setMasterVolume(0.5f);
    auto early = engine.createSource();
    early->setClip(test::makeSine(440.0, 5.0));
    early->play();
    auto dropped = engine.createSource();
    dropped->setClip(test::makeSine(220.0, 5.0));
    dropped->play();
    engine.update(1.0 / 60.0);  // before the opening: nothing to wait for
    EXPECT_TRUE(early->isPlaying());
    dropped->stop();
    EXPECT_FALSE(dropped->isPlaying());

    std::thread opener(opening.open);
    EXPECT_EQ(engine.output(), AudioOutput::Device);  // waits for the opening
    opener.join();
    engine.update(1.0 / 60.0);
    EXPECT_TRUE(early->isPlaying());
    EXPECT_FALSE(dropped->isPlaying());
    EXPECT_FLOAT_EQ(engine.masterVolume(), 0.5f);
    auto late = engine.createSource();
    late->setClip(test::makeSine(330.0, 5.0));
    late->play();
    EXPECT_TRUE(late->isPlaying());
    early->stop();
    late->stop();
    EXPECT_FALSE(early->isPlaying());
    EXPECT_FALSE(late->isPlaying());
}

TEST(AudioEngine, SilentModeKeepsGameTimeAndIgnoresBadFrameTimes) {
    auto engine = AudioEngine::create(AudioMode::silent());
    EXPECT_EQ(engine->output(), AudioOutput::Silent);
    engine->update(0.25);
    engine->update(-1.0);
    engine->update(std::nan(""));
    engine->update(INFINITY);
    EXPECT_DOUBLE_EQ(engine->time(), 0.25);
}

}  // namespace
}  // namespace eng
