#include "content/sounds/SoundPresets.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace content {

using eng::Adsr;
using eng::AudioClip;
using eng::FilterType;
using eng::Signal;
using eng::SoundSynth;
using eng::Waveform;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeakDb = -3.0;

using Maker = AudioClip (*)();

struct Entry {
    std::string_view name;
    Maker make;
    bool loop;
    std::size_t frames;  // the length it renders to, so players can be handed it unrendered
};

// The frame counts are what each preset renders to at 44.1 kHz (the tests hold them to it).
const std::array<Entry, 15>& entries() {
    static const std::array<Entry, 15> kEntries = {{
        {"motor", &SoundPresets::motor, true, 44100},
        {"brake", &SoundPresets::brake, false, 39690},
        {"coin", &SoundPresets::coin, false, 25358},
        {"pickup", &SoundPresets::pickup, false, 41237},
        {"explosion", &SoundPresets::explosion, false, 97020},
        {"crash", &SoundPresets::crash, false, 79380},
        {"fuel", &SoundPresets::fuel, false, 31752},
        {"click", &SoundPresets::click, false, 1985},
        {"lowFuelBeep", &SoundPresets::lowFuelBeep, false, 8820},
        {"boost", &SoundPresets::boost, true, 88200},
        {"gameOver", &SoundPresets::gameOver, false, 116865},
        {"ambience", &SoundPresets::ambience, true, 264600},
        {"menuMusic", &SoundPresets::menuMusic, true, 352800},
        {"wind", &SoundPresets::wind, true, 66150},
        {"whoosh", &SoundPresets::whoosh, false, 30870},
    }};
    return kEntries;
}

const Entry* find(std::string_view name) {
    for (const Entry& e : entries()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds src into dst at a time in seconds.
void mixAt(const SoundSynth& synth, Signal& dst, const Signal& src, double atSeconds,
           float gain = 1.0f, bool wrap = false) {
    SoundSynth::mixInto(dst, src, gain, synth.frames(atSeconds), wrap);
}

// A tone shaped by a curve: the common "oscillator times envelope" of every note.
Signal shaped(SoundSynth& synth, Waveform wave, double seconds, double hz, const Signal& env,
              double duty = 0.5) {
    Signal s = synth.tone(wave, seconds, hz, duty);
    SoundSynth::multiply(s, env);
    return s;
}

AudioClip finish(const SoundSynth& synth, std::string name, Signal s) {
    SoundSynth::normalise(s, kPeakDb);
    return synth.toClip(std::move(name), std::move(s));
}

}  // namespace

std::span<const std::string_view> SoundPresets::names() {
    static const auto kNames = [] {
        std::array<std::string_view, 15> n{};
        std::transform(entries().begin(), entries().end(), n.begin(),
                       [](const Entry& e) { return e.name; });
        return n;
    }();
    return kNames;
}

std::optional<AudioClip> SoundPresets::make(std::string_view name) {
    if (const Entry* e = find(name)) return e->make();
    eng::logger("audio")->warn("no sound preset named '{}'", name);
    return std::nullopt;
}

void SoundPresets::install() {
    for (const Entry& e : entries())
        eng::SoundBank::add(std::string(e.name), e.make, e.loop,
                            {AudioClip::kDefaultSampleRate, 1, e.frames});
}

bool SoundPresets::isLoop(std::string_view name) {
    const Entry* e = find(name);
    return e != nullptr && e->loop;
}

// A V-twin's exhaust: each firing is a pressure thump ringing in the pipe, a bark and a rasp of
// noise. Everything is laid out circularly over a whole number of engine cycles, so the loop is
// exactly periodic and its ends meet. The game plays it at pitch 0.1 to 0.9 (firings/s = 200 *
// pitch), so the rings sit high enough in the clip that they land in the band a phone's speaker
// reproduces (about 150 Hz to 1 kHz) at every pitch, not only the firing thumps below it.
AudioClip SoundPresets::motor() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6d6f746f);
    const double rate = synth.sampleRate();
    constexpr int kCycles = 100;              // two crank turns each
    constexpr double kCycleHz = 100.0;        // 12000 rpm at pitch 1
    constexpr double kSecondFiring = 0.4375;  // 45-degree twin: fires 315 then 405 degrees apart
    const double loopSeconds = kCycles / kCycleHz;
    const std::size_t n = synth.frames(loopSeconds);
    Signal out(n, 0.0f);

    constexpr double kPulseSeconds = 0.02;
    const auto pulseFrames = static_cast<std::size_t>(kPulseSeconds * rate);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (int cyl = 0; cyl < 2; ++cyl) {
            const double start =
                (cycle + (cyl == 0 ? 0.0 : kSecondFiring)) / kCycleHz + synth.random(-8e-5, 8e-5);
            const double amp = (cyl == 0 ? 1.0 : 0.82) * synth.random(0.86, 1.14);
            const double pipeHz = (cyl == 0 ? 980.0 : 1080.0) * synth.random(0.96, 1.04);
            const double barkHz = (cyl == 0 ? 2300.0 : 2600.0) * synth.random(0.95, 1.05);
            const double first = std::ceil(start * rate);
            for (std::size_t k = 0; k < pulseFrames; ++k) {
                const double t = (first + static_cast<double>(k)) / rate - start;
                const double thump = 0.6 * (std::exp(-t / 0.0025) - std::exp(-t / 0.0003));
                const double pipe = 0.9 * std::sin(kTwoPi * pipeHz * t) * std::exp(-t / 0.0035);
                const double bark = 0.6 * std::sin(kTwoPi * barkHz * t) * std::exp(-t / 0.0016);
                const double rasp = 0.35 * synth.random(-1.0, 1.0) * std::exp(-t / 0.0012);
                const auto index = (static_cast<std::size_t>(first) + k) % n;
                out[index] += static_cast<float>(amp * (thump + pipe + bark + rasp));
            }
        }
    }
    // The crank's own rumble at the cycle rate and its second harmonic, kept low: a phone
    // cannot play it, and on a big speaker it only needs to be felt.
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] += static_cast<float>(0.10 * std::sin(kTwoPi * kCycleHz * t) +
                                     0.06 * std::sin(kTwoPi * 2.0 * kCycleHz * t + 0.7));
    }
    synth.filterLoop(out, FilterType::HighPass, 60.0);
    SoundSynth::normalise(out, 0.0);
    SoundSynth::distort(out, 2.4f);
    synth.filterLoop(out, FilterType::LowPass, 7000.0, 0.8);
    synth.filterLoop(out, FilterType::HighPass, 50.0);  // the clipping's lopsided pulses carry DC
    return finish(synth, "motor", std::move(out));
}

// A squeal near 1.2 kHz that wanders and flutters as the tyre grips and slips, over scrub noise.
AudioClip SoundPresets::brake() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6272616b);
    constexpr double kSeconds = 0.9;
    Signal freq = synth.expRamp(kSeconds, 1320.0, 1040.0);
    const Signal drift = synth.wander(kSeconds, 22.0, 0.0, 40.0);
    const Signal shake = synth.lfo(kSeconds, 37.0, 0.0, 14.0);
    for (std::size_t i = 0; i < freq.size(); ++i)
        freq[i] += drift[i] + shake[i];
    Signal freq2 = freq;
    SoundSynth::scale(freq2, 2.0f);

    Signal out = synth.oscillator(Waveform::Triangle, freq);
    SoundSynth::scale(out, 0.6f);
    SoundSynth::mixInto(out, synth.oscillator(Waveform::Saw, freq), 0.22f);
    SoundSynth::mixInto(out, synth.oscillator(Waveform::Sine, freq2), 0.18f);
    Signal grit = synth.noise(kSeconds);
    synth.filter(grit, FilterType::BandPass, freq, 6.0);
    SoundSynth::mixInto(out, grit, 1.4f);
    Signal scrub = synth.noise(kSeconds);
    synth.filter(scrub, FilterType::BandPass, 2800.0, 1.0);
    SoundSynth::mixInto(out, scrub, 0.25f);

    SoundSynth::multiply(out, synth.adsr({0.03, 0.12, 0.8, 0.28}, kSeconds));
    SoundSynth::multiply(out, synth.wander(kSeconds, 18.0, 0.82, 0.18));
    SoundSynth::normalise(out, 0.0);
    SoundSynth::distort(out, 1.6f);
    return finish(synth, "brake", std::move(out));
}

// C6 then G6, each a sine with a touch of square and a fast inharmonic "ting" on the strike.
AudioClip SoundPresets::coin() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x636f696e);
    const auto note = [&](double hz, double seconds, double tau) {
        const Signal env = synth.decay(seconds, tau, 0.002);
        Signal s = shaped(synth, Waveform::Sine, seconds, hz, env);
        SoundSynth::mixInto(s, shaped(synth, Waveform::Square, seconds, hz, env), 0.12f);
        SoundSynth::mixInto(s, shaped(synth, Waveform::Triangle, seconds, 2.0 * hz, env), 0.18f);
        SoundSynth::mixInto(
            s, shaped(synth, Waveform::Sine, seconds, 2.76 * hz, synth.decay(seconds, 0.025)),
            0.3f);
        synth.fadeEdges(s, 0.0, 0.02);
        return s;
    };
    Signal out;
    mixAt(synth, out, note(midiHz(84), 0.2, 0.07), 0.0, 0.8f);
    mixAt(synth, out, note(midiHz(91), 0.5, 0.16), 0.075, 1.0f);
    synth.filter(out, FilterType::LowPass, 11000.0);
    return finish(synth, "coin", std::move(out));
}

// C major arpeggio up two octaves in quick pulse-wave notes, a rising shimmer and an echo.
AudioClip SoundPresets::pickup() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x7069636b);
    constexpr std::array<int, 6> kNotes = {72, 76, 79, 84, 88, 91};
    constexpr double kStep = 0.05;
    Signal out;
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const double hz = midiHz(kNotes[i]);
        const double seconds = 0.16;
        const Signal env = synth.decay(seconds, 0.06, 0.003);
        // Each note bends up into tune, which makes the run feel like it lifts.
        Signal s = synth.sweep(Waveform::Square, seconds, hz * 0.97, hz, 0.25);
        SoundSynth::scale(s, 0.5f);
        SoundSynth::mixInto(s, synth.sweep(Waveform::Sine, seconds, hz * 0.97, hz), 0.6f);
        SoundSynth::multiply(s, env);
        synth.fadeEdges(s, 0.0, 0.01);
        mixAt(synth, out, s, kStep * static_cast<double>(i), 0.9f);
    }
    Signal shimmer = synth.sweep(Waveform::Sine, 0.36, 700.0, 2800.0);
    SoundSynth::multiply(shimmer, synth.adsr({0.05, 0.1, 0.6, 0.15}, 0.36));
    SoundSynth::mixInto(out, shimmer, 0.2f);
    synth.filter(out, FilterType::LowPass, 7000.0);
    synth.echo(out, 0.075, 0.35f, 0.35f);
    return finish(synth, "pickup", std::move(out));
}

// A sub boom falling from 120 to 30 Hz under a body of rumbling noise whose brightness dies
// away, a sharp blast at the start and scattered crackles after it.
AudioClip SoundPresets::explosion() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x626f6f6d);
    constexpr double kSeconds = 2.2;
    Signal out = synth.sweep(Waveform::Sine, kSeconds, 120.0, 30.0);
    SoundSynth::multiply(out, synth.decay(kSeconds, 0.45, 0.004));

    Signal body = synth.brownNoise(kSeconds);
    synth.filter(body, FilterType::LowPass, synth.expRamp(kSeconds, 2600.0, 120.0), 0.9);
    SoundSynth::multiply(body, synth.decay(kSeconds, 0.55, 0.002));
    SoundSynth::mixInto(out, body, 2.2f);

    Signal blast = synth.noise(kSeconds);
    SoundSynth::multiply(blast, synth.decay(kSeconds, 0.07, 0.001));
    synth.filter(blast, FilterType::HighPass, 700.0);
    SoundSynth::mixInto(out, blast, 0.6f);

    for (int i = 0; i < 45; ++i) {
        const double at = 0.05 + 1.3 * std::pow(synth.random(), 1.8);
        const double seconds = synth.random(0.004, 0.014);
        Signal grain = synth.noise(seconds);
        SoundSynth::multiply(grain, synth.decay(seconds, 0.003, 0.0002));
        synth.filter(grain, FilterType::HighPass, 1200.0);
        mixAt(synth, out, grain, at, static_cast<float>(0.5 * std::exp(-at / 0.6)));
    }
    SoundSynth::normalise(out, 0.0);
    SoundSynth::distort(out, 2.5f);
    synth.filter(out, FilterType::LowPass, 6500.0);
    synth.filter(out, FilterType::HighPass, 25.0);  // below that it only eats headroom
    synth.fadeEdges(out, 0.0, 0.15);
    return finish(synth, "explosion", std::move(out));
}

// Three layers: the impact (a deep thud, a crunch of metal and its ringing inharmonic
// partials), the scrape of the bike sliding on the tarmac, and glass breaking (bright short
// shards scattered over the first half second). Squashed hard so it stands far above the ride,
// and the scrape and the ringing carry its level through the first second while the thud fades.
AudioClip SoundPresets::crash() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x63727368);
    constexpr double kSeconds = 1.8;
    const std::size_t n = synth.frames(kSeconds);
    Signal out = synth.sweep(Waveform::Sine, 0.5, 110.0, 45.0);
    SoundSynth::multiply(out, synth.decay(0.5, 0.11, 0.002));
    SoundSynth::scale(out, 1.4f);
    Signal knock = synth.noise(0.5);
    synth.filter(knock, FilterType::LowPass, 500.0);
    SoundSynth::multiply(knock, synth.decay(0.5, 0.03, 0.001));
    SoundSynth::mixInto(out, knock, 1.6f);
    out.resize(n, 0.0f);

    constexpr std::array<double, 7> kPartials = {387.0,  921.0,  1453.0, 2210.0,
                                                 2968.0, 3877.0, 5120.0};
    for (std::size_t k = 0; k < kPartials.size(); ++k) {
        const double hz = kPartials[k] * synth.random(0.99, 1.01);
        const double tau = 1.0 / (1.0 + 0.35 * static_cast<double>(k));
        Signal ring = shaped(synth, Waveform::Sine, kSeconds, hz, synth.decay(kSeconds, tau));
        SoundSynth::mixInto(out, ring, static_cast<float>(0.3 / (1.0 + 0.3 * k)));
    }

    Signal crunch = synth.tone(Waveform::Noise, kSeconds, 2800.0);
    synth.filter(crunch, FilterType::BandPass, 2200.0, 0.8);
    Signal grains = synth.wander(kSeconds, 60.0, 0.5, 0.6);
    for (float& g : grains)
        g = std::max(g, 0.0f);
    SoundSynth::multiply(crunch, grains);
    SoundSynth::multiply(crunch, synth.decay(kSeconds, 0.6, 0.001));
    SoundSynth::mixInto(out, crunch, 1.5f);

    // The scrape: grinding noise in two bands that judders as the metal catches, fading as the
    // bike slows.
    Signal scrape = synth.noise(kSeconds);
    synth.filter(scrape, FilterType::BandPass, 1100.0, 1.4);
    Signal grind = synth.tone(Waveform::Noise, kSeconds, 900.0);
    synth.filter(grind, FilterType::BandPass, 3400.0, 2.0);
    SoundSynth::mixInto(scrape, grind, 0.5f);
    Signal judder = synth.wander(kSeconds, 25.0, 0.7, 0.4);
    for (float& j : judder)
        j = std::max(j, 0.0f);
    SoundSynth::multiply(scrape, judder);
    SoundSynth::multiply(scrape, synth.adsr({0.04, 0.3, 0.95, 0.6}, kSeconds));
    SoundSynth::mixInto(out, scrape, 4.5f);

    // Glass: shards of a few high partials each, thick at first, then thinning out.
    for (int i = 0; i < 22; ++i) {
        const double at = 0.02 + 0.6 * std::pow(synth.random(), 1.6);
        const double seconds = synth.random(0.05, 0.16);
        Signal shard;
        for (double hz : {3100.0, 4700.0, 6900.0}) {
            SoundSynth::mixInto(shard,
                                shaped(synth, Waveform::Sine, seconds, hz * synth.random(0.85, 1.2),
                                       synth.decay(seconds, 0.025, 0.0005)),
                                0.33f);
        }
        Signal tick = synth.noise(seconds);
        synth.filter(tick, FilterType::HighPass, 5000.0);
        SoundSynth::multiply(tick, synth.decay(seconds, 0.004, 0.0002));
        SoundSynth::mixInto(shard, tick, 0.5f);
        mixAt(synth, out, shard, at, static_cast<float>(0.55 * synth.random(0.5, 1.0)));
    }
    synth.filter(out, FilterType::HighPass, 30.0);
    SoundSynth::normalise(out, 0.0);
    SoundSynth::distort(out, 5.0f);
    out.resize(n);
    synth.fadeEdges(out, 0.0, 0.25);
    return finish(synth, "crash", std::move(out));
}

// Four glugs: a bubble's ring rises in pitch as it grows, with a soft gulp under each and the
// slosh of the liquid behind.
AudioClip SoundPresets::fuel() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6675656c);
    constexpr double kSeconds = 0.72;
    Signal out(synth.frames(kSeconds), 0.0f);
    constexpr std::array<double, 4> kAt = {0.0, 0.16, 0.31, 0.46};
    constexpr std::array<double, 4> kBaseHz = {190.0, 235.0, 205.0, 260.0};
    for (std::size_t i = 0; i < kAt.size(); ++i) {
        const double f0 = kBaseHz[i] * synth.random(0.96, 1.04);
        const double seconds = 0.13;
        Signal bubble = synth.sweep(Waveform::Sine, seconds, f0, 2.4 * f0);
        SoundSynth::multiply(bubble, synth.decay(seconds, 0.035, 0.004));
        Signal gulp =
            shaped(synth, Waveform::Sine, seconds, 95.0, synth.decay(seconds, 0.03, 0.006));
        SoundSynth::mixInto(bubble, gulp, 0.45f);
        synth.fadeEdges(bubble, 0.0, 0.02);
        mixAt(synth, out, bubble, kAt[i], static_cast<float>(1.0 - 0.1 * i));
    }
    Signal slosh = synth.noise(kSeconds);
    synth.filter(slosh, FilterType::LowPass, 650.0);
    SoundSynth::multiply(slosh, synth.adsr({0.04, 0.1, 0.6, 0.3}, kSeconds));
    SoundSynth::mixInto(out, slosh, 0.25f);
    synth.filter(out, FilterType::LowPass, 3000.0);
    out.resize(synth.frames(kSeconds));
    synth.fadeEdges(out, 0.0, 0.05);
    return finish(synth, "fuel", std::move(out));
}

// A tick of bright noise over two tiny sine blips: crisp but not harsh.
AudioClip SoundPresets::click() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x636c6b);
    constexpr double kSeconds = 0.045;
    Signal out =
        shaped(synth, Waveform::Sine, kSeconds, 2400.0, synth.decay(kSeconds, 0.004, 0.0003));
    SoundSynth::mixInto(
        out, shaped(synth, Waveform::Sine, kSeconds, 1200.0, synth.decay(kSeconds, 0.008, 0.0005)),
        0.6f);
    Signal tick = synth.noise(kSeconds);
    synth.filter(tick, FilterType::HighPass, 2500.0);
    SoundSynth::multiply(tick, synth.decay(kSeconds, 0.0015, 0.0002));
    SoundSynth::mixInto(out, tick, 0.7f);
    synth.fadeEdges(out, 0.0, 0.005);
    return finish(synth, "click", std::move(out));
}

// One firm square-ish beep at B5; the game repeats it while fuel is low.
AudioClip SoundPresets::lowFuelBeep() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x62656570);
    constexpr double kSeconds = 0.2;
    const double hz = midiHz(83);
    Signal out = synth.tone(Waveform::Square, kSeconds, hz);
    SoundSynth::scale(out, 0.45f);
    SoundSynth::mixInto(out, synth.tone(Waveform::Sine, kSeconds, hz), 0.6f);
    SoundSynth::mixInto(out, synth.tone(Waveform::Sine, kSeconds, 2.0 * hz), 0.2f);
    synth.filter(out, FilterType::LowPass, 4000.0);
    SoundSynth::multiply(out, synth.adsr({0.004, 0.03, 0.8, 0.05}, kSeconds));
    return finish(synth, "lowFuelBeep", std::move(out));
}

// Nitrous: a whoosh whose colour swells, over bands of hiss that climb an octave per loop and
// fade in at the bottom as they fade out at the top (a Shepard rise), so it rises forever.
AudioClip SoundPresets::boost() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6e6f7a);
    constexpr double kLoop = 2.0;
    constexpr double kFade = 0.3;
    constexpr double kSeconds = kLoop + kFade;
    const double rate = synth.sampleRate();
    const std::size_t n = synth.frames(kSeconds);

    Signal whoosh = synth.noise(kSeconds);
    Signal colour(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        colour[i] = static_cast<float>(1400.0 * std::pow(2.0, 0.6 * std::sin(kTwoPi * t / kLoop)));
    }
    synth.filter(whoosh, FilterType::BandPass, colour, 1.2);
    synth.filter(whoosh, FilterType::LowPass, 5000.0);
    SoundSynth::multiply(whoosh, synth.lfo(kSeconds, 2.0 / kLoop, 0.75, 0.25));
    Signal out = whoosh;

    constexpr int kBands = 4;
    for (int band = 0; band < kBands; ++band) {
        Signal hiss = synth.noise(kSeconds);
        Signal centre(n);
        Signal level(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double pos = std::fmod(band + t / kLoop, static_cast<double>(kBands));
            centre[i] = static_cast<float>(650.0 * std::pow(2.0, pos));
            const double w = std::sin(std::numbers::pi * pos / kBands);
            level[i] = static_cast<float>(w * w);
        }
        synth.filter(hiss, FilterType::BandPass, centre, 4.0);
        SoundSynth::multiply(hiss, level);
        SoundSynth::mixInto(out, hiss, 2.0f);
    }
    Signal roar = synth.brownNoise(kSeconds);
    synth.filter(roar, FilterType::LowPass, 300.0);
    synth.filter(roar, FilterType::HighPass, 40.0);
    SoundSynth::mixInto(out, roar, 0.3f);
    synth.foldLoop(out, kFade);
    return finish(synth, "boost", std::move(out));
}

// G4, E-flat 4, C4 falling, then a held C minor chord that sags and wavers: brassy saws
// through a closing filter, with a little echo.
AudioClip SoundPresets::gameOver() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6f766572);
    const auto voice = [&](double hz, double seconds, double vibrato) {
        Signal freq = synth.expRamp(seconds, hz, hz * (vibrato > 0.0 ? 0.985 : 1.0));
        const Signal wobble = synth.lfo(seconds, 5.5, 1.0, vibrato);
        for (std::size_t i = 0; i < freq.size(); ++i)
            freq[i] *= wobble[i];
        Signal s = synth.oscillator(Waveform::Saw, freq);
        Signal sub = freq;
        SoundSynth::scale(sub, 0.5f);
        SoundSynth::mixInto(s, synth.oscillator(Waveform::Square, sub), 0.3f);
        synth.filter(s, FilterType::LowPass, synth.expRamp(seconds, 2600.0, 700.0), 1.2);
        SoundSynth::multiply(s, synth.adsr({0.02, 0.08, 0.75, seconds * 0.4}, seconds));
        return s;
    };
    Signal out;
    mixAt(synth, out, voice(midiHz(67), 0.24, 0.0), 0.0);
    mixAt(synth, out, voice(midiHz(63), 0.24, 0.0), 0.2);
    mixAt(synth, out, voice(midiHz(60), 0.24, 0.0), 0.4);
    for (int note : {48, 55, 60, 63}) {
        mixAt(synth, out, voice(midiHz(note), 1.3, 0.006), 0.6, 0.55f);
    }
    synth.echo(out, 0.15, 0.25f, 0.25f);
    return finish(synth, "gameOver", std::move(out));
}

// Road rumble under wind that swells and shifts, plus a faint airy hiss. Every slow curve fits
// the loop a whole number of times and the noise is folded over the seam.
AudioClip SoundPresets::ambience() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x616d62);
    constexpr double kLoop = 6.0;
    constexpr double kFade = 0.5;
    constexpr double kSeconds = kLoop + kFade;
    const double rate = synth.sampleRate();
    const std::size_t n = synth.frames(kSeconds);

    Signal out = synth.brownNoise(kSeconds);
    synth.filter(out, FilterType::LowPass, 180.0);
    synth.filter(out, FilterType::HighPass, 35.0);
    SoundSynth::normalise(out, 0.0);
    SoundSynth::scale(out, 0.8f);

    Signal wind = synth.noise(kSeconds);
    Signal centre(n);
    Signal level(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = kTwoPi * t / kLoop;
        centre[i] = static_cast<float>(
            520.0 * std::pow(2.0, 0.5 * std::sin(x) + 0.25 * std::sin(3.0 * x + 1.0)));
        level[i] = static_cast<float>(0.55 + 0.25 * std::sin(2.0 * x + 0.4) +
                                      0.12 * std::sin(5.0 * x + 2.0));
    }
    synth.filter(wind, FilterType::BandPass, centre, 0.7);
    SoundSynth::multiply(wind, level);
    SoundSynth::mixInto(out, wind, 0.9f);

    Signal air = synth.noise(kSeconds);
    synth.filter(air, FilterType::HighPass, 3500.0);
    synth.filter(air, FilterType::LowPass, 8000.0);
    SoundSynth::mixInto(out, air, 0.06f);
    synth.foldLoop(out, kFade);
    return finish(synth, "ambience", std::move(out));
}

// Four bars at 120 bpm over Am-F-C-G, a bar each: pad, pulse arpeggio, saw bass and a light beat.
// Notes are laid circularly, so tails of the last bar ring on into the first and the loop has no
// seam.
AudioClip SoundPresets::menuMusic() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x6d757a);
    constexpr double kBeat = 0.5;
    constexpr int kBars = 4;
    constexpr double kSeconds = kBars * 4 * kBeat;
    Signal out(synth.frames(kSeconds), 0.0f);
    const auto put = [&](const Signal& s, double at, float gain) {
        mixAt(synth, out, s, at, gain, true);
    };

    struct Chord {
        int root;                  // bass note
        std::array<int, 3> tones;  // triad, middle register
    };
    constexpr std::array<Chord, 4> kChords = {{
        {45, {57, 60, 64}},  // A minor
        {41, {57, 60, 65}},  // F major
        {48, {55, 60, 64}},  // C major
        {43, {55, 59, 62}},  // G major
    }};

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const double barStart = bar * 4 * kBeat;

        {
            const double seconds = 4 * kBeat + 0.6;
            for (int tone : chord.tones) {
                for (double detune : {0.997, 1.003}) {
                    Signal pad = synth.tone(Waveform::Saw, seconds, midiHz(tone) * detune);
                    synth.filter(pad, FilterType::LowPass, 1100.0);
                    SoundSynth::multiply(pad, synth.adsr({0.5, 0.4, 0.8, 0.9}, seconds));
                    put(pad, barStart, 0.07f);
                }
            }
        }

        for (int eighth = 0; eighth < 8; ++eighth) {
            const int note = chord.root + (eighth % 4 == 3 ? 12 : 0);
            Signal bass = synth.tone(Waveform::Saw, 0.24, midiHz(note));
            synth.filter(bass, FilterType::LowPass, 520.0, 1.1);
            SoundSynth::multiply(bass, synth.adsr({0.005, 0.08, 0.6, 0.06}, 0.24));
            put(bass, barStart + eighth * kBeat / 2, 0.32f);
        }

        constexpr std::array<int, 8> kPattern = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int step = 0; step < 16; ++step) {
            const int idx = kPattern[static_cast<std::size_t>(step % 8)];
            const int note =
                idx < 3 ? chord.tones[static_cast<std::size_t>(idx)] + 12 : chord.tones[0] + 24;
            Signal arp = synth.tone(Waveform::Square, 0.22, midiHz(note), 0.3);
            synth.filter(arp, FilterType::LowPass, 3200.0);
            SoundSynth::multiply(arp, synth.decay(0.22, 0.06, 0.003));
            synth.fadeEdges(arp, 0.0, 0.02);
            put(arp, barStart + step * kBeat / 4, step % 4 == 0 ? 0.16f : 0.11f);
        }

        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * kBeat;
            if (beat % 2 == 0) {
                Signal kick = synth.sweep(Waveform::Sine, 0.25, 130.0, 45.0);
                SoundSynth::multiply(kick, synth.decay(0.25, 0.07, 0.002));
                put(kick, at, 0.55f);
            } else {
                Signal snare = synth.noise(0.2);
                synth.filter(snare, FilterType::BandPass, 1900.0, 0.7);
                SoundSynth::multiply(snare, synth.decay(0.2, 0.05, 0.001));
                SoundSynth::mixInto(
                    snare, shaped(synth, Waveform::Sine, 0.2, 190.0, synth.decay(0.2, 0.03, 0.001)),
                    0.5f);
                put(snare, at, 0.3f);
            }
            Signal hat = synth.noise(0.05);
            synth.filter(hat, FilterType::HighPass, 7000.0);
            SoundSynth::multiply(hat, synth.decay(0.05, 0.012, 0.0005));
            put(hat, at + kBeat / 2, 0.12f);
        }
    }
    synth.filterLoop(out, FilterType::HighPass, 25.0);
    return finish(synth, "menuMusic", std::move(out));
}

// Wind past the rider's helmet: a broad band of noise round 700 Hz that gusts a little, over
// an airy hiss. Short, since the game raises its level and pitch with the speed.
AudioClip SoundPresets::wind() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x77696e64);
    constexpr double kLoop = 1.5;
    constexpr double kFade = 0.25;
    constexpr double kSeconds = kLoop + kFade;
    const double rate = synth.sampleRate();
    const std::size_t n = synth.frames(kSeconds);

    Signal out = synth.noise(kSeconds);
    Signal centre(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        centre[i] = static_cast<float>(700.0 * std::pow(2.0, 0.35 * std::sin(kTwoPi * t / kLoop)));
    }
    synth.filter(out, FilterType::BandPass, centre, 0.9);
    SoundSynth::multiply(out, synth.lfo(kSeconds, 2.0 / kLoop, 0.8, 0.2));
    Signal air = synth.noise(kSeconds);
    synth.filter(air, FilterType::HighPass, 2500.0);
    synth.filter(air, FilterType::LowPass, 7000.0);
    SoundSynth::mixInto(out, air, 0.25f);
    synth.foldLoop(out, kFade);
    return finish(synth, "wind", std::move(out));
}

// A vehicle rushing past: noise whose band climbs and falls as it comes level and goes, swelling
// to its loudest on the pass, with a touch of low push.
AudioClip SoundPresets::whoosh() {
    SoundSynth synth(AudioClip::kDefaultSampleRate, 0x77687368);
    constexpr double kSeconds = 0.7;
    const double rate = synth.sampleRate();
    const std::size_t n = synth.frames(kSeconds);
    Signal centre(n);
    Signal level(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate / kSeconds;
        const double bell = std::exp(-std::pow((t - 0.35) / 0.16, 2.0));
        centre[i] = static_cast<float>(450.0 + 1900.0 * bell);
        level[i] = static_cast<float>(bell);
    }
    Signal out = synth.noise(kSeconds);
    synth.filter(out, FilterType::BandPass, centre, 1.3);
    Signal push = synth.noise(kSeconds);
    synth.filter(push, FilterType::LowPass, 260.0);
    SoundSynth::mixInto(out, push, 0.8f);
    SoundSynth::multiply(out, level);
    synth.fadeEdges(out, 0.01, 0.05);
    return finish(synth, "whoosh", std::move(out));
}

}  // namespace content
