#pragma once

#include "engine/audio/SoundSource.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace eng {

class AudioBackend;

// Where an engine's sound goes.
enum class AudioOutput {
    Device,  // the system's default sound device through OpenAL Soft
    Silent,  // no sound at all; playback is timed by update() alone
    Wave,    // OpenAL's mix rendered in game time into a WAV file
};

// What output an AudioEngine is asked to make.
struct AudioMode {
    AudioOutput output = AudioOutput::Silent;  // the output wanted
    std::filesystem::path wavePath;            // the WAV file, for AudioOutput::Wave

    // The default sound device, silent when there is none.
    static AudioMode device() { return {AudioOutput::Device, {}}; }
    // No sound at all (headless runs).
    static AudioMode silent() { return {AudioOutput::Silent, {}}; }
    // The mix of game time written as stereo float 44.1 kHz to path.
    static AudioMode wave(std::filesystem::path path) {
        return {AudioOutput::Wave, std::move(path)};
    }
};

// The game's sound system (one per program): makes sources, owns the output, keeps time with
// the frame loop. Wave output renders OpenAL's mix on a loopback device for exactly each
// update's dt, so the file holds game time even when a headless run goes faster than real time.
// Not thread-safe: use it and its sources from the thread that runs the frame loop.
class AudioEngine {
  public:
    // Makes an engine; an output that can't open is logged and replaced by Silent (never null).
    static std::unique_ptr<AudioEngine> create(const AudioMode& mode);
    // An engine for the sound device, and the call that opens the device: for another thread to
    // run, exactly once, while this one goes on. Until it has run, what needs the device (a
    // sound starting, the output asked for) waits for it; the master volume is kept meanwhile.
    struct Opening {
        std::unique_ptr<AudioEngine> engine;
        std::function<void()> open;
    };
    static Opening openDeviceElsewhere();
    // Releases the output (and finishes the WAV file); sources still alive fall silent.
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The output actually in use (Silent after a failed Device or Wave).
    AudioOutput output() const;
    // A new source, stopped, enabled, volume 1, pitch 1, no clip.
    std::unique_ptr<SoundSource> createSource();
    // Gain 0..1 applied to the whole mix (clamped).
    void setMasterVolume(float volume);
    // Current master gain.
    float masterVolume() const { return masterVolume_; }
    // Call once a frame with the real (unscaled) frame time; advances playback by it.
    void update(double dtSeconds);
    // Game time that update() has added up so far.
    double time() const { return time_; }

  private:
    explicit AudioEngine(std::shared_ptr<AudioBackend> backend);

    std::shared_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    double time_ = 0.0;
};

}  // namespace eng
