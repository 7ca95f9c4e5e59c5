#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A mono block of samples the synthesiser works on, at the synth's sample rate.
using Signal = std::vector<float>;

// Oscillator shapes.
enum class Waveform {
    Sine,
    Saw,     // band-limited (polyBLEP), so high notes don't alias
    Square,  // band-limited pulse; duty sets the pulse width
    Triangle,
    Noise,  // a new random value each cycle: pitched, gritty noise
};

// Filter responses (12 dB/octave biquads).
enum class FilterType {
    LowPass,
    HighPass,
    BandPass,  // 0 dB at the centre frequency
};

// An attack-decay-sustain-release envelope; the release ends the note.
struct Adsr {
    double attack = 0.005;  // seconds from 0 to full level
    double decay = 0.05;    // seconds from full to the sustain level
    double sustain = 0.7;   // level held between decay and release
    double release = 0.1;   // seconds from the sustain level to 0 at the note's end
};

// Building blocks for making game sounds from code: oscillators, envelopes, filters, mixing.
// Deterministic: all randomness comes from the seed given at construction.
class SoundSynth {
  public:
    // Q of a filter with no resonant peak.
    static constexpr double kFlatQ = 0.7071;

    // A synth working at sampleRate, drawing noise from a generator seeded with seed.
    explicit SoundSynth(int sampleRate = AudioClip::kDefaultSampleRate, std::uint32_t seed = 1);

    // Frames per second.
    int sampleRate() const { return sampleRate_; }
    // Frames in the given time (rounded).
    std::size_t frames(double seconds) const;

    // A uniform random number in [lo, hi) from the seeded generator.
    double random(double lo = 0.0, double hi = 1.0);

    // Zeros of the given length.
    Signal silence(double seconds) const;
    // A steady tone at hz.
    Signal tone(Waveform wave, double seconds, double hz, double duty = 0.5);
    // A tone gliding exponentially from startHz to endHz over its length.
    Signal sweep(Waveform wave, double seconds, double startHz, double endHz, double duty = 0.5);
    // A tone following a frequency (Hz) per sample; the phase runs on continuously.
    Signal oscillator(Waveform wave, std::span<const float> frequencyHz, double duty = 0.5);
    // White noise in [-1, 1].
    Signal noise(double seconds);
    // Brown (random-walk) noise, normalised to [-1, 1]: deep rumble and wind.
    Signal brownNoise(double seconds);

    // The level curve of an ADSR note lasting seconds (release included).
    Signal adsr(const Adsr& envelope, double seconds) const;
    // A curve starting at 1 and falling by e every tau seconds, with a short attack.
    Signal decay(double seconds, double tau, double attack = 0.001) const;
    // A straight line from `from` to `to`.
    Signal ramp(double seconds, double from, double to) const;
    // An exponential glide from `from` to `to` (both > 0): sounds even for pitches and cutoffs.
    Signal expRamp(double seconds, double from, double to) const;
    // centre + depth * sin(2 pi hz t + phase): vibrato, wobble and slow drift.
    Signal lfo(double seconds, double hz, double centre, double depth, double phase = 0.0) const;
    // Smooth random wander around centre (noise low-passed at rateHz, scaled to +-depth).
    Signal wander(double seconds, double rateHz, double centre, double depth);

    // Multiplies sample by sample (envelopes, ring modulation); stops at the shorter length.
    static void multiply(Signal& signal, std::span<const float> by);
    // Scales every sample.
    static void scale(Signal& signal, float gain);
    // Adds src * gain into dst starting at offset frames; wrap folds overflow onto the start
    // (for loops), otherwise dst grows to fit.
    static void mixInto(Signal& dst, std::span<const float> src, float gain = 1.0f,
                        std::size_t offset = 0, bool wrap = false);
    // Soft clipping (tanh): drive > 1 adds harmonics and squashes peaks; the peak level stays.
    static void distort(Signal& signal, float drive);
    // Scales so the largest sample sits at peakDb dBFS; silence stays silence.
    static void normalise(Signal& signal, double peakDb = -3.0);

    // Filters with a fixed cutoff (centre for band-pass).
    void filter(Signal& signal, FilterType type, double cutoffHz, double q = kFlatQ) const;
    // Filters with a cutoff per sample (filter sweeps); the last value holds past its end.
    void filter(Signal& signal, FilterType type, std::span<const float> cutoffHz,
                double q = kFlatQ) const;
    // Filters a periodic signal as if it had always been looping, so its ends still meet.
    void filterLoop(Signal& signal, FilterType type, double cutoffHz, double q = kFlatQ) const;
    // A feedback echo: repeats every delay seconds, each `feedback` times the last; grows the tail.
    void echo(Signal& signal, double delaySeconds, float feedback, float wet) const;
    // Short linear fades at both ends, so a one-shot starts and stops without a click.
    void fadeEdges(Signal& signal, double inSeconds, double outSeconds) const;
    // Makes a loop of uncorrelated material (noise): folds the last crossfade seconds over the
    // start with an equal-power fade and drops them; generate crossfade seconds more than needed.
    void foldLoop(Signal& signal, double crossfadeSeconds) const;

    // Wraps the signal as a mono clip at the synth's sample rate.
    AudioClip toClip(std::string name, Signal signal) const;

  private:
    int sampleRate_;
    std::mt19937 rng_;
};

}  // namespace eng
