#pragma once

#include "engine/audio/AudioClip.h"

#include <optional>
#include <span>
#include <string_view>

namespace content {

// The named game sounds, made by the engine's SoundSynth from code. Each call renders the clip
// afresh and always gives the same samples (fixed seeds); every clip peaks at about -3 dBFS,
// mono 44.1 kHz. install() hands them to the engine's SoundBank, where the script's
// `sound NAME` and the game's sound controller find them by name.
class SoundPresets {
  public:
    // Adds every preset to eng::SoundBank under its name (again: the same sounds).
    static void install();
    // Every preset name, in a fixed order.
    static std::span<const std::string_view> names();
    // The preset of that name; nullopt (and a log line) for an unknown name.
    static std::optional<eng::AudioClip> make(std::string_view name);
    // True for the presets made to loop seamlessly (motor, boost, ambience, menuMusic, wind).
    static bool isLoop(std::string_view name);

    // Motorbike engine loop (1 s): V-twin firing pulses at 200 firings/s on average at pitch 1.
    static eng::AudioClip motor();
    // Tyre screech (0.9 s).
    static eng::AudioClip brake();
    // Bright two-note chime.
    static eng::AudioClip coin();
    // Rising power-up arpeggio.
    static eng::AudioClip pickup();
    // Noise burst with a low boom and long decay.
    static eng::AudioClip explosion();
    // A loud crash in three layers: impact, scrape and breaking glass.
    static eng::AudioClip crash();
    // Liquid glugs of a refuel.
    static eng::AudioClip fuel();
    // Short UI click.
    static eng::AudioClip click();
    // Short alert beep for low fuel.
    static eng::AudioClip lowFuelBeep();
    // Nitrous loop (2 s): whooshing noise and an endlessly rising hiss.
    static eng::AudioClip boost();
    // Short descending minor sting.
    static eng::AudioClip gameOver();
    // Gentle wind and road noise loop (6 s).
    static eng::AudioClip ambience();
    // Calm synth loop for the menus (8 s, 120 bpm, Am-F-C-G).
    static eng::AudioClip menuMusic();
    // Wind noise loop (1.5 s) that the ride raises with the speed.
    static eng::AudioClip wind();
    // A vehicle rushing past (0.7 s).
    static eng::AudioClip whoosh();
};

}  // namespace content
