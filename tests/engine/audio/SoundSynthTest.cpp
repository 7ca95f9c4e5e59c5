/*
 * Generates signals in memory with SoundSynth, runs them through its filters, envelopes and
 * effects, and compares measured pitch, level and individual samples with values worked out
 * beforehand. Tones, sweeps, noise and envelopes come back as new signals, while filters and
 * effects change the signal passed to them, so a test that needs a before-and-after comparison
 * measures or copies the input first. Filter tests measure away from the moments where the filter
 * is still settling. Loop tests judge the step from last sample to first against the signal's own
 * steps.
 */
#include "AudioTestSupport.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

constexpr int kRate = 44100;

// Sums in double so that tens of thousands of small squares keep their precision. The span must
// not be empty, since the sum is divided by its size.
float rms(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The step across a loop's seam, compared with the signal's own typical step.
struct Seam {
    float jump;
    float typicalStep;
};
// Needs at least two samples, as the typical step is the root mean square of the size - 1
// differences between neighbours.
Seam seamOf(std::span<const float> s) {
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i)
        sum += std::pow(s[i] - s[i - 1], 2.0);
    return {std::fabs(s.front() - s.back()),
            static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - 1)))};
}

TEST(SoundSynth, OscillatorsRunAtTheirFrequency) {
    SoundSynth synth(kRate, 7);
    for (Waveform w : {Waveform::Sine, Waveform::Saw, Waveform::Square, Waveform::Triangle}) {
        SCOPED_TRACE(static_cast<int>(w));
        const Signal s = synth.tone(w, 1.0, 440.0);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
        EXPECT_NEAR(test::zeroCrossingHz(s, kRate), 440.0, 1.0);
        // The tolerance is about 10.8 Hz, much looser than the 1 Hz allowed to the crossing count
        // above.
        EXPECT_NEAR(test::dominantHz(s, kRate, 0), 440.0, kRate / 4096.0);
        EXPECT_LE(test::peakOf(s), 1.15f);  // band-limited edges overshoot only a little
    }
}

TEST(SoundSynth, SweepGlidesFromStartToEndFrequency) {
    SoundSynth synth(kRate);
    const Signal s = synth.sweep(Waveform::Sine, 1.0, 200.0, 800.0);
    const std::span<const float> all(s);
    // The glide is exponential, so its value at time t is 200 * 4^t. A window of 0.05 s is centred
    // on t = 0.025, giving about 207 Hz here and, mirrored from the end, about 773 Hz below.
    EXPECT_NEAR(test::zeroCrossingHz(all.first(kRate / 20), kRate), 200.0 * std::pow(4.0, 0.025),
                6.0);
    EXPECT_NEAR(test::zeroCrossingHz(all.last(kRate / 20), kRate), 800.0 * std::pow(4.0, -0.025),
                12.0);
}

// One tone sent through one filter setting; the gain bounds are output level over input level, so
// 1 means unchanged.
struct FilterCase {
    FilterType type;
    double cutoff;
    double q;
    double toneHz;
    float minGain;
    float maxGain;
};

TEST(SoundSynth, FiltersPassAndStopTheRightFrequencies) {
    const FilterCase cases[] = {
        {FilterType::LowPass, 500.0, SoundSynth::kFlatQ, 100.0, 0.95f, 1.05f},
        {FilterType::LowPass, 500.0, SoundSynth::kFlatQ, 8000.0, 0.0f, 0.01f},
        {FilterType::HighPass, 2000.0, SoundSynth::kFlatQ, 100.0, 0.0f, 0.005f},
        {FilterType::HighPass, 2000.0, SoundSynth::kFlatQ, 10000.0, 0.95f, 1.05f},
        {FilterType::BandPass, 1000.0, 2.0, 1000.0, 0.95f, 1.05f},
        {FilterType::BandPass, 1000.0, 2.0, 100.0, 0.0f, 0.06f},
        {FilterType::BandPass, 1000.0, 2.0, 10000.0, 0.0f, 0.06f},
    };
    SoundSynth synth(kRate);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.cutoff << " on "
                                        << c.toneHz << " Hz");
        Signal s = synth.tone(Waveform::Sine, 1.0, c.toneHz);
        // Measuring the last half second leaves out the filter's start-up. The same window is used
        // before and after, so the ratio reflects the filter alone.
        const float before = rms(std::span<const float>(s).last(kRate / 2));
        synth.filter(s, c.type, c.cutoff, c.q);
        const float gain = rms(std::span<const float>(s).last(kRate / 2)) / before;
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SoundSynth, FilterSweepFollowsItsCutoffCurve) {
    SoundSynth synth(kRate);
    Signal s = synth.tone(Waveform::Sine, 1.0, 2000.0);
    // Open above the tone for the first half, closed far below it for the second.
    Signal cutoff(s.size(), 8000.0f);
    std::fill(cutoff.begin() + kRate / 2, cutoff.end(), 200.0f);
    synth.filter(s, FilterType::LowPass, cutoff);
    const std::span<const float> out(s);
    // This window runs from 0.25 s to 0.45 s and so ends before the cutoff drops at 0.5 s; an
    // untouched sine has an rms of about 0.707. The window below starts at 0.75 s, leaving a
    // quarter second to settle after the drop.
    EXPECT_GT(rms(out.subspan(kRate / 4, kRate / 5)), 0.6f);
    EXPECT_LT(rms(out.last(kRate / 4)), 0.02f);
}

TEST(SoundSynth, AdsrPassesThroughItsStages) {
    const SoundSynth synth(kRate);
    // Rises to 1 by 0.1 s, falls to the held level 0.5 by 0.2 s, and releases over the last 0.2 s
    // of the sound. So 0.15 s is midway between 1 and 0.5, at 0.75, and 0.9 s is halfway through
    // the release, at 0.25.
    const Adsr env{0.1, 0.1, 0.5, 0.2};
    const Signal s = synth.adsr(env, 1.0);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    // The time must stay below 1.0, which would index one past the end; the final sample is
    // therefore read with back().
    const auto at = [&](double t) { return s[static_cast<std::size_t>(t * kRate)]; };
    EXPECT_NEAR(at(0.0), 0.0f, 1e-6f);
    EXPECT_NEAR(at(0.05), 0.5f, 1e-3f);
    EXPECT_NEAR(at(0.1), 1.0f, 1e-3f);
    EXPECT_NEAR(at(0.15), 0.75f, 1e-3f);
    EXPECT_NEAR(at(0.5), 0.5f, 1e-6f);
    EXPECT_NEAR(at(0.9), 0.25f, 1e-3f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
}

TEST(SoundSynth, NormaliseSetsThePeakAndLeavesSilenceAlone) {
    SoundSynth synth(kRate, 3);
    Signal s = synth.noise(0.5);
    // Starting far below the target makes normalise raise the level: -3 dB is a peak of about
    // 0.708.
    SoundSynth::scale(s, 0.01f);
    SoundSynth::normalise(s, -3.0);
    EXPECT_NEAR(test::peakOf(s), std::pow(10.0f, -3.0f / 20.0f), 1e-6f);
    Signal quiet(100, 0.0f);
    SoundSynth::normalise(quiet);
    EXPECT_EQ(test::peakOf(quiet), 0.0f);
}

TEST(SoundSynth, DistortionAddsHarmonicsButKeepsThePeak) {
    SoundSynth synth(kRate);
    Signal s = synth.tone(Waveform::Sine, 0.5, 100.0);
    Signal clean = s;
    SoundSynth::distort(s, 4.0f);
    EXPECT_NEAR(test::peakOf(s), 1.0f, 1e-4f);
    // Squashing a sine towards a square raises its level for the same peak.
    EXPECT_GT(rms(s), rms(clean) * 1.2f);
}

TEST(SoundSynth, EchoRepeatsAtTheDelayFadingByTheFeedback) {
    const SoundSynth synth(kRate);
    Signal s(100, 0.0f);
    s[0] = 1.0f;
    synth.echo(s, 0.01, 0.5f, 0.8f);
    // 0.01 s at 44100 Hz is 441 samples, longer than the 100-sample input, so the signal has to
    // grow and the repeats do not overlap. The first repeat has the mix level 0.8, and each later
    // one is halved by the feedback.
    const std::size_t d = 441;
    EXPECT_FLOAT_EQ(s[0], 1.0f);
    EXPECT_FLOAT_EQ(s[d], 0.8f);
    EXPECT_FLOAT_EQ(s[2 * d], 0.4f);
    EXPECT_FLOAT_EQ(s[3 * d], 0.2f);
    EXPECT_EQ(s[d + 1], 0.0f);
    // Ten halvings give about 0.001, which is 60 dB down.
    EXPECT_GE(s.size(), 10 * d);  // the tail runs until the repeats are down by 60 dB
}

TEST(SoundSynth, MixIntoGrowsOrWrapsAroundTheEnd) {
    Signal dst(4, 0.0f);
    // Doubled samples 2 and 4 land at indices 2 and 3, and the last, 6, wraps to index 0. Without
    // wrapping, the next call adds at index 3 and extends the signal by one sample.
    SoundSynth::mixInto(dst, Signal{1.0f, 2.0f, 3.0f}, 2.0f, 2, true);
    EXPECT_EQ(dst, (Signal{6.0f, 0.0f, 2.0f, 4.0f}));
    SoundSynth::mixInto(dst, Signal{1.0f, 1.0f}, 1.0f, 3);
    EXPECT_EQ(dst, (Signal{6.0f, 0.0f, 2.0f, 5.0f, 1.0f}));
}

TEST(SoundSynth, FoldLoopJoinsNoiseWithoutASeam) {
    SoundSynth synth(kRate, 11);
    // Folding 0.2 s of the 1.2 s back into the loop leaves exactly one second.
    Signal s = synth.noise(1.2);
    synth.filter(s, FilterType::LowPass, 300.0);  // smooth noise: any seam would stand out
    synth.foldLoop(s, 0.2);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    const Seam seam = seamOf(s);
    EXPECT_LT(seam.jump, 4.0f * seam.typicalStep);
}

TEST(SoundSynth, FilterLoopKeepsAPeriodicSignalsEndsTogether) {
    const SoundSynth synth(kRate);
    Signal s(22000);
    // Each half cycle is 1100 samples, so 22000 samples hold whole cycles and the unfiltered wave
    // already repeats properly.
    for (std::size_t i = 0; i < s.size(); ++i) {  // a square wave: 10 whole cycles
        s[i] = (i / 1100) % 2 == 0 ? 1.0f : -1.0f;
    }
    Signal once = s;
    synth.filter(once, FilterType::LowPass, 200.0);
    synth.filterLoop(s, FilterType::LowPass, 200.0);
    // A plain pass starts from rest and so jumps at the seam; the looped pass does not.
    EXPECT_GT(seamOf(once).jump, 0.3f);
    EXPECT_LT(seamOf(s).jump, 2.0f * seamOf(s).typicalStep);
}

TEST(SoundSynth, SameSeedGivesTheSameSound) {
    SoundSynth a(kRate, 42), b(kRate, 42), c(kRate, 43);
    const Signal na = a.noise(0.1);
    EXPECT_EQ(na, b.noise(0.1));
    EXPECT_NE(na, c.noise(0.1));
    // The range is half open: -1 may occur, 1 may not.
    for (float v : na) {
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

}  // namespace
}  // namespace eng
