/*
 * Builds mono sounds as float signals and wraps the result in a clip. Generators return a new
 * signal of frames(seconds) samples, while the processing methods change a signal in place, some
 * of them also its length. Curves such as expRamp(), lfo() and wander() can steer oscillator() or
 * the sweeping filter() with one value per sample. Random draws share one generator, so a seed
 * gives the same sound again only if the calls come in the same order.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the step of a saw or pulse edge over one sample, which removes most aliasing.
double polyBlep(double t, double dt) {
    // Just after the edge, the correction goes from -1 at t = 0 to 0 at t = dt. With dt = 0
    // neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the edge, it rises from 0 at t = 1 - dt towards 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One RBJ-cookbook biquad in transposed direct form II, in double for stable low cutoffs.
class Biquad {
  public:
    Biquad(FilterType type, double sampleRate, double q) : type_(type), rate_(sampleRate), q_(q) {}

    void setCutoff(double hz) {
        // Stays below half the sample rate, the limit for these formulas: at 44100 Hz the highest
        // cutoff is 19845 Hz.
        hz = std::clamp(hz, 5.0, 0.45 * rate_);
        // An unchanged cutoff skips the trigonometry, which counts when a sweep calls this for
        // each sample. The state in z1_ and z2_ is left alone on a change, so the filter carries
        // on without restarting.
        if (hz == cutoff_) return;
        cutoff_ = hz;
        const double w0 = kTwoPi * hz / rate_;
        const double cosW = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * q_);
        const double a0 = 1.0 + alpha;
        switch (type_) {
            case FilterType::LowPass:
                b0_ = (1.0 - cosW) / 2.0;
                b1_ = 1.0 - cosW;
                b2_ = b0_;
                break;
            case FilterType::HighPass:
                b0_ = (1.0 + cosW) / 2.0;
                b1_ = -(1.0 + cosW);
                b2_ = b0_;
                break;
            case FilterType::BandPass:
                b0_ = alpha;
                b1_ = 0.0;
                b2_ = -alpha;
                break;
        }
        // Dividing by a0 once here spares process() the division.
        b0_ /= a0;
        b1_ /= a0;
        b2_ /= a0;
        a1_ = -2.0 * cosW / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    FilterType type_;
    double rate_;
    double q_;
    double cutoff_ = -1.0;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace

SoundSynth::SoundSynth(int sampleRate, std::uint32_t seed) : sampleRate_(sampleRate), rng_(seed) {
    assert(sampleRate > 0);
}

// Rounds to the nearest frame, and a negative length gives 0: at 44100 Hz, 0.01 seconds are 441
// frames.
std::size_t SoundSynth::frames(double seconds) const {
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * sampleRate_));
}

double SoundSynth::random(double lo, double hi) {
    // Built from the raw 32-bit output: the standard distributions differ between libraries.
    const double unit = static_cast<double>(rng_()) / 4294967296.0;
    return lo + (hi - lo) * unit;
}

Signal SoundSynth::silence(double seconds) const {
    return Signal(frames(seconds), 0.0f);
}

Signal SoundSynth::tone(Waveform wave, double seconds, double hz, double duty) {
    const Signal freq(frames(seconds), static_cast<float>(hz));
    return oscillator(wave, freq, duty);
}

Signal SoundSynth::sweep(Waveform wave, double seconds, double startHz, double endHz, double duty) {
    const Signal freq = expRamp(seconds, startHz, endHz);
    return oscillator(wave, freq, duty);
}

Signal SoundSynth::oscillator(Waveform wave, std::span<const float> frequencyHz, double duty) {
    duty = std::clamp(duty, 0.01, 0.99);
    Signal out(frequencyHz.size());
    double phase = 0.0;
    // Drawn for every waveform, so even a sine moves the random sequence on by one. Drawing it for
    // noise alone would change what the same seed produces afterwards.
    double held = random(-1.0, 1.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The part of a cycle covered by one sample: 441 Hz at a rate of 44100 gives 0.01. With at
        // most 0.5 per step, a single subtraction below brings the phase back under 1.
        const double dt = std::clamp(static_cast<double>(frequencyHz[i]) / sampleRate_, 0.0, 0.5);
        double v = 0.0;
        switch (wave) {
            case Waveform::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Waveform::Saw:
                v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
                break;
            case Waveform::Square:
                v = phase < duty ? 1.0 : -1.0;
                v += polyBlep(phase, dt);
                // The falling edge lies at phase = duty, so the phase is shifted to put that point
                // at 0: with duty 0.25, phase 0.25 becomes 1.0 and fmod makes it 0.
                v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                v -= 2.0 * duty - 1.0;  // a narrow pulse would otherwise carry a DC offset
                break;
            case Waveform::Triangle:
                // A triangle has corners but no jumps, so it goes without the edge correction.
                v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Waveform::Noise:
                v = held;
                break;
        }
        out[i] = static_cast<float>(v);
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Noise holds one random level per cycle, so the frequency sets how often the level
            // changes.
            if (wave == Waveform::Noise) held = random(-1.0, 1.0);
        }
    }
    return out;
}

Signal SoundSynth::noise(double seconds) {
    Signal out(frames(seconds));
    for (float& s : out)
        s = static_cast<float>(random(-1.0, 1.0));
    return out;
}

Signal SoundSynth::brownNoise(double seconds) {
    Signal out(frames(seconds));
    double level = 0.0;
    for (float& s : out) {
        // A leaky walk, so it wanders but never drifts off.
        level = 0.998 * level + 0.05 * random(-1.0, 1.0);
        s = static_cast<float>(level);
    }
    normalise(out, 0.0);
    return out;
}

Signal SoundSynth::adsr(const Adsr& env, double seconds) const {
    // A stage of zero length becomes a microsecond long, which keeps the divisions below defined.
    const double attack = std::max(env.attack, 1e-6);
    const double decay = std::max(env.decay, 1e-6);
    const double release = std::max(env.release, 1e-6);
    const auto held = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - env.sustain) * (t - attack) / decay;
        return env.sustain;
    };
    // The release lies within the given seconds and is not added after them.
    const double releaseStart = std::max(seconds - release, 0.0);
    // Releasing from the level reached so far, not from the sustain level, avoids a jump in short
    // sounds: with attack 0.2, release 0.1 and 0.2 seconds in all, the release starts at 0.1 from
    // level 0.5.
    const double releaseLevel = held(releaseStart);
    Signal out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        const double v = t < releaseStart
                             ? held(t)
                             : releaseLevel * std::max(0.0, 1.0 - (t - releaseStart) / release);
        out[i] = static_cast<float>(v);
    }
    return out;
}

Signal SoundSynth::decay(double seconds, double tau, double attack) const {
    Signal out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        // An attack of 0 never enters the first branch, so the signal starts at 1.0. It has fallen
        // to about 0.37 one tau after the attack; tau must not be 0.
        const double v = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        out[i] = static_cast<float>(v);
    }
    return out;
}

Signal SoundSynth::ramp(double seconds, double from, double to) const {
    Signal out(frames(seconds));
    // Dividing by the size less one puts the last sample on the end value. The minimum of 2 keeps
    // a one-sample ramp from dividing by zero; it then holds just the start value.
    const double n = static_cast<double>(std::max<std::size_t>(out.size(), 2) - 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(from + (to - from) * static_cast<double>(i) / n);
    }
    return out;
}

Signal SoundSynth::expRamp(double seconds, double from, double to) const {
    assert(from > 0.0 && to > 0.0);
    Signal out(frames(seconds));
    const double n = static_cast<double>(std::max<std::size_t>(out.size(), 2) - 1);
    // Equal times multiply by equal factors, so a ramp from 100 to 400 passes 200 half-way. The
    // logarithm is why both ends must be above zero.
    const double ratio = std::log(to / from);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(from * std::exp(ratio * static_cast<double>(i) / n));
    }
    return out;
}

Signal SoundSynth::lfo(double seconds, double hz, double centre, double depth, double phase) const {
    Signal out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        // This phase is in radians, unlike the one in oscillator(), which counts cycles.
        out[i] = static_cast<float>(centre + depth * std::sin(kTwoPi * hz * t + phase));
    }
    return out;
}

Signal SoundSynth::wander(double seconds, double rateHz, double centre, double depth) {
    Signal out(frames(seconds));
    // Samples from one knot to the next: a rate of 2 Hz at 44100 gives 22050.
    const double step = sampleRate_ / std::max(rateHz, 1e-3);
    double from = random(-1.0, 1.0);
    double to = random(-1.0, 1.0);
    double pos = 0.0;
    for (float& s : out) {
        // Cosine interpolation between random knots: smooth, no corners to hear.
        const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * pos / step);
        s = static_cast<float>(centre + depth * (from + (to - from) * w));
        pos += 1.0;
        if (pos >= step) {
            // Carrying the remainder over keeps the knots on time when the step is not a whole
            // number.
            pos -= step;
            from = to;
            to = random(-1.0, 1.0);
        }
    }
    return out;
}

void SoundSynth::multiply(Signal& signal, std::span<const float> by) {
    // The shorter input decides the length, so a short envelope also trims the signal.
    const std::size_t n = std::min(signal.size(), by.size());
    for (std::size_t i = 0; i < n; ++i)
        signal[i] *= by[i];
    signal.resize(n);
}

void SoundSynth::scale(Signal& signal, float gain) {
    for (float& s : signal)
        s *= gain;
}

void SoundSynth::mixInto(Signal& dst, std::span<const float> src, float gain, std::size_t offset,
                         bool wrap) {
    if (wrap) {
        if (dst.empty()) return;
        for (std::size_t i = 0; i < src.size(); ++i) {
            // What runs past the end comes back at the start: in a loop of 100 samples, offset 90
            // puts source sample 15 at index 5.
            dst[(offset + i) % dst.size()] += gain * src[i];
        }
        return;
    }
    // Without wrapping, the target grows to fit. The source must not be a view of the target, as
    // resizing can move the samples it points to.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += gain * src[i];
}

void SoundSynth::distort(Signal& signal, float drive) {
    assert(drive > 0.0f);
    // Keeps full scale in place: an input of 1.0 gives tanh(drive) / tanh(drive) = 1.0, while
    // quieter samples are raised.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : signal)
        s = std::tanh(drive * s) * norm;
}

void SoundSynth::normalise(Signal& signal, double peakDb) {
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::fabs(s));
    // Silence has no peak to divide by and stays as it is.
    if (peak <= 0.0f) return;
    // For example, -6 dB asks for a peak of about 0.5, so a signal peaking at 0.25 is doubled.
    scale(signal, static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak));
}

void SoundSynth::filter(Signal& signal, FilterType type, double cutoffHz, double q) const {
    Biquad bq(type, sampleRate_, q);
    bq.setCutoff(cutoffHz);
    for (float& s : signal)
        s = static_cast<float>(bq.process(s));
}

void SoundSynth::filter(Signal& signal, FilterType type, std::span<const float> cutoffHz,
                        double q) const {
    if (cutoffHz.empty()) return;
    Biquad bq(type, sampleRate_, q);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // A curve shorter than the signal holds its last value to the end.
        bq.setCutoff(cutoffHz[std::min(i, cutoffHz.size() - 1)]);
        signal[i] = static_cast<float>(bq.process(signal[i]));
    }
}

void SoundSynth::filterLoop(Signal& signal, FilterType type, double cutoffHz, double q) const {
    Biquad bq(type, sampleRate_, q);
    bq.setCutoff(cutoffHz);
    // A first pass settles the filter's state to where the loop's end would leave it.
    for (float s : signal)
        bq.process(s);
    for (float& s : signal)
        s = static_cast<float>(bq.process(s));
}

void SoundSynth::echo(Signal& signal, double delaySeconds, float feedback, float wet) const {
    // At least one sample, since with a delay of 0 each entry of the line would read itself.
    const std::size_t delay = std::max<std::size_t>(frames(delaySeconds), 1);
    // Staying below 1 makes each repeat quieter than the last and keeps the logarithm used as
    // divisor from being 0.
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    // Long enough for the repeats to fall below -60 dB.
    const int repeats =
        feedback > 0.0f
            ? std::min(30, static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback))))
            : 1;
    const std::size_t dry = signal.size();
    // Room for the tail: feedback 0.5 gives 10 repeats, so the signal grows by ten delays.
    signal.resize(dry + delay * static_cast<std::size_t>(repeats), 0.0f);
    // The repeats build up in a buffer of their own, so wet sets their loudness without changing
    // how fast they die away, and the dry sound keeps its level.
    Signal line(signal.size(), 0.0f);
    for (std::size_t i = delay; i < signal.size(); ++i) {
        const float in = i - delay < dry ? signal[i - delay] : 0.0f;
        line[i] = in + feedback * line[i - delay];
    }
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] += wet * line[i];
}

void SoundSynth::fadeEdges(Signal& signal, double inSeconds, double outSeconds) const {
    const std::size_t in = std::min(frames(inSeconds), signal.size());
    const std::size_t out = std::min(frames(outSeconds), signal.size());
    for (std::size_t i = 0; i < in; ++i) {
        signal[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the very last sample becomes 0. Where the two fades overlap
        // in a short signal, both gains apply.
        signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void SoundSynth::foldLoop(Signal& signal, double crossfadeSeconds) const {
    const std::size_t fade = frames(crossfadeSeconds);
    assert(fade < signal.size());
    // The loop comes out shorter by the crossfade: 2.5 seconds folded by 0.5 leave 2.
    const std::size_t loop = signal.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double in = std::sin(0.5 * std::numbers::pi * t);
        const double out = std::cos(0.5 * std::numbers::pi * t);
        // The material after the loop's end fades out over its start, so going from the last
        // sample to the first carries on as the signal first did. The squares of the two gains add
        // up to 1, which keeps the loudness of unrelated material such as noise even.
        signal[i] = static_cast<float>(signal[i] * in + signal[loop + i] * out);
    }
    signal.resize(loop);
}

AudioClip SoundSynth::toClip(std::string name, Signal signal) const {
    return AudioClip(std::move(name), sampleRate_, 1, std::move(signal));
}

}  // namespace eng
