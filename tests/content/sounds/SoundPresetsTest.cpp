#include "content/sounds/SoundPresets.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace eng {
namespace {

using content::SoundPresets;

struct Expected {
    double minSeconds;
    double maxSeconds;
    double minHz;  // range of the strongest frequency, which tells what the sound is
    double maxHz;
    double measureFrom = 0.1;  // seconds: past the attack, where the sound has settled
};

// What each sound must be like; every preset must appear here.
const std::map<std::string, Expected, std::less<>>& expectations() {
    static const std::map<std::string, Expected, std::less<>> kExpected = {
        {"motor", {0.8, 2.0, 300.0, 4000.0}},  // rings high enough for a phone at low pitch
        {"brake", {0.4, 1.5, 900.0, 1600.0}},  // squeal
        {"coin", {0.2, 0.8, 1000.0, 2000.0}},  // bright
        {"pickup", {0.3, 1.5, 500.0, 2000.0}},
        {"explosion", {1.0, 3.0, 20.0, 250.0}},  // boom
        {"crash", {0.5, 2.0, 20.0, 6000.0}},
        {"fuel", {0.3, 1.2, 80.0, 800.0}},
        {"click", {0.01, 0.15, 1000.0, 5000.0, 0.0}},
        {"lowFuelBeep", {0.1, 0.5, 975.0, 1000.0}},  // B5
        {"boost", {1.0, 4.0, 300.0, 8000.0}},
        {"gameOver", {1.0, 3.5, 60.0, 800.0}},
        {"ambience", {3.0, 10.0, 20.0, 1500.0}},
        {"menuMusic", {6.0, 32.0, 20.0, 2000.0}},
        {"wind", {1.0, 3.0, 300.0, 3000.0}},
        {"whoosh", {0.3, 1.2, 100.0, 3000.0, 0.2}},
    };
    return kExpected;
}

std::vector<std::string_view> loopNames() {
    std::vector<std::string_view> loops;
    for (std::string_view name : SoundPresets::names()) {
        if (SoundPresets::isLoop(name)) loops.push_back(name);
    }
    return loops;
}

class SoundPreset : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SoundPreset, IsAFullLevelCleanClipOfTheRightLength) {
    const auto clip = SoundPresets::make(GetParam());
    ASSERT_TRUE(clip.has_value());
    const auto expected = expectations().find(GetParam());
    ASSERT_NE(expected, expectations().end()) << "no expectations for this preset";
    EXPECT_EQ(clip->name(), GetParam());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultSampleRate);
    EXPECT_GE(clip->length(), expected->second.minSeconds);
    EXPECT_LE(clip->length(), expected->second.maxSeconds);

    double sum = 0.0, sumSq = 0.0;
    for (float s : clip->samples()) {
        ASSERT_TRUE(std::isfinite(s));
        sum += s;
        sumSq += static_cast<double>(s) * s;
    }
    const double n = static_cast<double>(clip->frameCount());
    EXPECT_LE(clip->peak(), 1.0f);
    EXPECT_GE(clip->peak(), 0.3f);
    EXPECT_NEAR(clip->peak(), std::pow(10.0, -3.0 / 20.0), 0.01);  // normalised to -3 dBFS
    EXPECT_GT(std::sqrt(sumSq / n), 0.03);                         // not a lone spike in silence
    EXPECT_LT(std::fabs(sum / n), 0.02);  // no DC offset to thump the speakers
}

TEST_P(SoundPreset, StrongestFrequencyFitsTheSound) {
    const auto clip = SoundPresets::make(GetParam());
    ASSERT_TRUE(clip.has_value());
    const Expected& e = expectations().find(GetParam())->second;
    const auto start = static_cast<std::size_t>(e.measureFrom * clip->sampleRate());
    const double hz = test::dominantHz(clip->samples(), clip->sampleRate(), start);
    EXPECT_GE(hz, e.minHz);
    EXPECT_LE(hz, e.maxHz);
}

TEST_P(SoundPreset, IsTheSameOnEveryCall) {
    const auto a = SoundPresets::make(GetParam());
    const auto b = SoundPresets::make(GetParam());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin(),
                           b->samples().end()));
}

INSTANTIATE_TEST_SUITE_P(All, SoundPreset, ::testing::ValuesIn(SoundPresets::names()),
                         [](const auto& info) { return std::string(info.param); });

class SoundPresetLoop : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SoundPresetLoop, JoinsWithoutAClick) {
    const auto clip = SoundPresets::make(GetParam());
    ASSERT_TRUE(clip.has_value());
    const auto s = clip->samples();
    double sumSq = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i)
        sumSq += std::pow(s[i] - s[i - 1], 2.0);
    const double typicalStep = std::sqrt(sumSq / static_cast<double>(s.size() - 1));
    const double seam = std::fabs(s.front() - s.back());
    EXPECT_LT(seam, 4.0 * typicalStep) << "typical step " << typicalStep;
    EXPECT_LT(seam, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Loops, SoundPresetLoop, ::testing::ValuesIn(loopNames()),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundPresets, LoopsAreExactlyTheContinuousSounds) {
    EXPECT_EQ(loopNames(),
              (std::vector<std::string_view>{"motor", "boost", "ambience", "menuMusic", "wind"}));
    EXPECT_EQ(SoundPresets::names().size(), expectations().size());
}

// The script's `sound NAME` and the game's sound controller find the presets in the engine's
// bank: every one under its own name, the same samples, the same loop flag. The bank's shared
// clip is handed out before it is rendered, so the length it promises must be the one the
// preset renders to (a silent output times its voices by it).
TEST(SoundPresets, InstalledInTheEngineBankUnderTheirNames) {
    SoundPresets::install();
    for (std::string_view name : SoundPresets::names()) {
        ASSERT_TRUE(SoundBank::has(name)) << name;
        EXPECT_EQ(SoundBank::isLoop(name), SoundPresets::isLoop(name)) << name;
        const auto fromBank = SoundBank::make(name);
        const auto preset = SoundPresets::make(name);
        ASSERT_TRUE(fromBank && preset) << name;
        EXPECT_TRUE(std::equal(fromBank->samples().begin(), fromBank->samples().end(),
                               preset->samples().begin(), preset->samples().end()))
            << name;

        const auto shared = SoundBank::clip(name);
        ASSERT_TRUE(shared) << name;
        EXPECT_EQ(shared->frameCount(), preset->frameCount()) << name;
        EXPECT_EQ(shared->sampleRate(), preset->sampleRate()) << name;
        EXPECT_EQ(shared->channels(), preset->channels()) << name;
        EXPECT_EQ(shared->name(), preset->name()) << name;
        EXPECT_TRUE(std::equal(shared->samples().begin(), shared->samples().end(),
                               preset->samples().begin(), preset->samples().end()))
            << name;
    }
}

TEST(SoundPresets, UnknownNameGivesNothing) {
    EXPECT_FALSE(SoundPresets::make("kazoo").has_value());
    EXPECT_FALSE(SoundPresets::isLoop("kazoo"));
}

// The engine's firing rhythm: the motor's loudness pattern repeats every engine cycle (1/100 s).
TEST(SoundPresets, MotorPulsesWithTheFiringRhythm) {
    const AudioClip motor = SoundPresets::motor();
    const auto s = motor.samples();
    const auto lag = static_cast<std::size_t>(motor.sampleRate() / 100);
    const auto correlation = [&](std::size_t by) {
        double xy = 0.0, xx = 0.0;
        for (std::size_t i = 0; i + by < s.size(); ++i) {
            xy += static_cast<double>(s[i]) * s[i + by];
            xx += static_cast<double>(s[i]) * s[i];
        }
        return xy / xx;
    };
    EXPECT_GT(correlation(lag), 0.6);
    EXPECT_LT(correlation(lag / 2 + lag / 8), 0.3);  // between firings it does not line up
}

// Power of the part of `s` between lo and hi Hz, against the whole, from a Hann-windowed DFT
// of its first 4096 frames, read as if played `pitch` times as fast.
double bandShare(std::span<const float> s, int rate, double pitch, double lo, double hi) {
    constexpr std::size_t kN = 4096;
    std::vector<double> w(kN, 0.0);
    for (std::size_t i = 0; i < kN && i < s.size(); ++i)
        w[i] = (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kN - 1))) * s[i];
    double in = 0.0, all = 0.0;
    for (std::size_t k = 1; k < kN / 2; ++k) {
        double re = 0.0, im = 0.0;
        const double step = 2.0 * std::numbers::pi * static_cast<double>(k) / kN;
        for (std::size_t i = 0; i < kN; ++i) {
            re += w[i] * std::cos(step * i);
            im -= w[i] * std::sin(step * i);
        }
        const double power = re * re + im * im;
        const double hz = pitch * static_cast<double>(k) * rate / kN;
        all += power;
        if (hz >= lo && hz <= hi) in += power;
    }
    return in / all;
}

// A phone's speaker plays roughly 150 Hz to 1 kHz: across the pitches the ride plays the motor
// at (0.1 idling after a crash, 0.17 cruising, up to 0.9 at full throttle), most of its power
// lies there, not in the thumps below.
TEST(SoundPresets, MotorSoundsInThePhoneBandAtEveryRidingPitch) {
    const AudioClip motor = SoundPresets::motor();
    for (double pitch : {0.17, 0.3, 0.5, 0.7, 0.9}) {
        EXPECT_GT(bandShare(motor.samples(), motor.sampleRate(), pitch, 150.0, 1000.0), 0.6)
            << "pitch " << pitch;
    }
}

// The crash must stand far above the ride for a whole second: dense from start to end, not a
// click and a tail. Its second half keeps close to its first (the scrape and the ringing go on
// while the impact fades), so a second of it is as loud over the ride as its first half.
TEST(SoundPresets, CrashIsDenseForItsFirstSecond) {
    const AudioClip crash = SoundPresets::crash();
    const auto s = crash.samples();
    const auto rms = [&](double from, double to) {
        double sumSq = 0.0;
        const auto a = static_cast<std::size_t>(from * crash.sampleRate());
        const auto b = static_cast<std::size_t>(to * crash.sampleRate());
        for (std::size_t i = a; i < b; ++i)
            sumSq += static_cast<double>(s[i]) * s[i];
        return std::sqrt(sumSq / static_cast<double>(b - a));
    };
    const double peak = crash.peak();
    EXPECT_GT(rms(0.0, 0.5) / peak, 0.3) << "under 10.5 dB from peak to loudness";
    EXPECT_GT(rms(0.5, 1.0) / peak, 0.12) << "the scrape goes on";
    EXPECT_GT(rms(0.0, 1.0) / peak, 0.45) << "under 7 dB from peak to loudness over a second";
    EXPECT_GT(rms(0.5, 1.0) / rms(0.0, 0.5), 0.63) << "the second half falls by over 4 dB";
}

}  // namespace
}  // namespace eng
