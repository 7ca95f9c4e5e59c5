// How long sources report "playing", checked on the silent backend and on OpenAL's loopback mix
// (Wave output): both must answer alike, as the silent backend stands in for a device headless.

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace eng {

// Names the backend in failure messages.
void PrintTo(AudioOutput output, std::ostream* os) {
    *os << (output == AudioOutput::Silent ? "Silent"
            : output == AudioOutput::Wave ? "Wave"
                                          : "Device");
}

namespace {

using test::makeClip;

constexpr double kFrame = 1.0 / 60.0;
// One frame either side: the backends end a voice within the frame in which its time runs out.
constexpr double kSlack = kFrame + 1e-6;

class SoundSourceTiming : public ::testing::TestWithParam<AudioOutput> {
  protected:
    void SetUp() override {
        const AudioMode mode = GetParam() == AudioOutput::Wave
                                   ? AudioMode::wave(dir_.file("mix.wav"))
                                   : AudioMode::silent();
        engine_ = AudioEngine::create(mode);
        ASSERT_EQ(engine_->output(), GetParam());
        source_ = engine_->createSource();
    }

    // Runs frames of 1/60 s (a shorter last one) until `seconds` more have passed.
    void advance(double seconds) {
        while (seconds > 1e-9) {
            const double dt = std::min(kFrame, seconds);
            engine_->update(dt);
            seconds -= dt;
        }
    }

    // Advances to just before `seconds` from now, checks it still plays, then to just after.
    void expectPlaysFor(double seconds) {
        advance(seconds - kSlack);
        EXPECT_TRUE(source_->isPlaying()) << "ended before " << seconds - kSlack << " s";
        advance(2 * kSlack);
        EXPECT_FALSE(source_->isPlaying()) << "still playing after " << seconds + kSlack << " s";
    }

    test::TempDir dir_;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<SoundSource> source_;
};

struct PitchCase {
    double clipSeconds;
    float pitch;
    double expectedSeconds;
};

TEST_P(SoundSourceTiming, ClipPlaysForItsLengthDividedByPitch) {
    for (const PitchCase c : {PitchCase{0.5, 1.0f, 0.5}, PitchCase{0.5, 2.0f, 0.25},
                              PitchCase{0.25, 0.5f, 0.5}, PitchCase{1.0, 1.5f, 1.0 / 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.clipSeconds << " s clip at pitch " << c.pitch);
        source_->setClip(makeClip(c.clipSeconds));
        source_->setPitch(c.pitch);
        source_->play();
        EXPECT_TRUE(source_->isPlaying());
        expectPlaysFor(c.expectedSeconds);
    }
}

TEST_P(SoundSourceTiming, PitchChangeMidwayScalesOnlyTheRemainingTime) {
    source_->setClip(makeClip(1.0));
    source_->play();
    advance(0.5);
    source_->setPitch(2.0f);
    expectPlaysFor(0.25);
}

TEST_P(SoundSourceTiming, PlayRestartsTheClipFromItsBeginning) {
    source_->setClip(makeClip(0.5));
    source_->play();
    advance(0.3);
    source_->play();
    expectPlaysFor(0.5);
}

TEST_P(SoundSourceTiming, OneShotsOverlapAndEachEndsOnItsOwn) {
    source_->playOneShot(makeClip(0.3));
    source_->playOneShot(makeClip(0.6));
    advance(0.2);
    source_->playOneShot(makeClip(0.5));  // ends at 0.7 s, the last of the three
    advance(0.3);                         // 0.5 s: the first has ended, two still sound
    EXPECT_TRUE(source_->isPlaying());
    expectPlaysFor(0.2);
}

TEST_P(SoundSourceTiming, OneShotLeavesTheMainClipPlaying) {
    source_->setClip(makeClip(0.8));
    source_->play();
    advance(0.1);
    source_->playOneShot(makeClip(0.2), 0.5f);
    advance(0.3);
    EXPECT_TRUE(source_->isPlaying());  // the main clip, 0.4 s into 0.8 s
    expectPlaysFor(0.4);
}

TEST_P(SoundSourceTiming, LoopedClipKeepsPlayingUntilLoopIsCleared) {
    source_->setClip(makeClip(0.25));
    source_->setLoop(true);
    source_->play();
    advance(3.1);  // twelve times round and a bit
    EXPECT_TRUE(source_->isPlaying());
    source_->setLoop(false);
    advance(0.25 + kSlack);  // finishes the lap it is on
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(SoundSourceTiming, StopEndsTheMainClipAndEveryOneShot) {
    source_->setClip(makeClip(0.5));
    source_->setLoop(true);
    source_->play();
    source_->playOneShot(makeClip(1.0));
    source_->playOneShot(makeClip(2.0));
    advance(0.1);
    source_->stop();
    EXPECT_FALSE(source_->isPlaying());
    advance(0.5);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(SoundSourceTiming, DisabledSourceIsSilentAndIgnoresPlayCalls) {
    source_->setClip(makeClip(0.5));
    source_->setLoop(true);
    source_->play();
    source_->playOneShot(makeClip(1.0));
    source_->setEnabled(false);
    EXPECT_FALSE(source_->isPlaying());

    source_->play();
    source_->playOneShot(makeClip(1.0));
    advance(0.05);
    EXPECT_FALSE(source_->isPlaying());

    source_->setEnabled(true);  // playOnEnable is off: enabling alone plays nothing
    advance(0.05);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(SoundSourceTiming, PlayOnEnableStartsTheClipWhenEnabled) {
    source_->setClip(makeClip(0.5));
    source_->setPlayOnEnable(true);
    source_->setEnabled(false);
    EXPECT_FALSE(source_->isPlaying());
    source_->setEnabled(true);
    EXPECT_TRUE(source_->isPlaying());
    expectPlaysFor(0.5);
}

TEST_P(SoundSourceTiming, ChangingTheClipStopsTheOldOne) {
    source_->setClip(makeClip(1.0));
    source_->play();
    advance(0.1);
    source_->setClip(makeClip(1.0));
    EXPECT_FALSE(source_->isPlaying());
    source_->play();
    expectPlaysFor(1.0);
}

TEST_P(SoundSourceTiming, NothingToPlayLeavesTheSourceStopped) {
    source_->play();  // no clip
    source_->setClip(std::make_shared<AudioClip>());
    source_->play();  // empty clip
    source_->playOneShot(nullptr);
    source_->playOneShot(std::make_shared<AudioClip>());
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(SoundSourceTiming, SourceOutlivingTheEngineFallsSilent) {
    source_->setClip(makeClip(1.0));
    source_->setLoop(true);
    source_->play();
    engine_.reset();
    EXPECT_FALSE(source_->isPlaying());
    source_->play();
    source_->playOneShot(makeClip(1.0));
    source_->setPitch(2.0f);
    EXPECT_FALSE(source_->isPlaying());
    source_.reset();
}

TEST_P(SoundSourceTiming, ManyOneShotsDoNotPileUpVoices) {
    // Fired every frame for longer than a device's source limit; only the live ones may hold one.
    const AudioClipPtr clip = makeClip(0.05);
    for (int frame = 0; frame < 600; ++frame) {
        source_->playOneShot(clip);
        EXPECT_TRUE(source_->isPlaying()) << "frame " << frame;
        advance(kFrame);
    }
    advance(0.1);
    EXPECT_FALSE(source_->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, SoundSourceTiming,
                         ::testing::Values(AudioOutput::Silent, AudioOutput::Wave),
                         [](const auto& info) {
                             return info.param == AudioOutput::Silent ? "Silent" : "Wave";
                         });

TEST(SoundSourceSettings, OutOfRangeValuesAreClampedAndNonFiniteIgnored) {
    auto engine = AudioEngine::create(AudioMode::silent());
    auto source = engine->createSource();
    source->setVolume(1.7f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->setVolume(-0.5f);
    EXPECT_EQ(source->volume(), 0.0f);
    source->setVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
    source->setPitch(0.0f);
    EXPECT_EQ(source->pitch(), SoundSource::kMinPitch);
    source->setPitch(100.0f);
    EXPECT_EQ(source->pitch(), SoundSource::kMaxPitch);
    source->setPitch(INFINITY);
    EXPECT_EQ(source->pitch(), SoundSource::kMaxPitch);
    engine->setMasterVolume(3.0f);
    EXPECT_EQ(engine->masterVolume(), 1.0f);
}

}  // namespace
}  // namespace eng
