#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class AudioBackend;

// A 2D sound emitter, made by AudioEngine::createSource() and owned by whoever asked for it.
// It plays one main clip (play/stop/loop) plus any number of overlapping one-shots.
// Not thread-safe: use it from the thread that runs the frame loop.
class SoundSource {
  public:
    // Lowest and highest pitch accepted; values outside are clamped.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    // Stops everything the source plays.
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Sets the main clip; a different clip stops the main clip's playback (not the one-shots).
    void setClip(AudioClipPtr clip);
    // The main clip, or null.
    const AudioClipPtr& clip() const { return clip_; }
    // (Re)starts the main clip from its beginning; ignored while disabled or without a clip.
    void play();
    // Plays a clip once on top of whatever plays, at volume() * volumeScale; ignored while
    // disabled. Each one-shot ends on its own; the main clip is untouched.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void stop();
    // True while the main clip or any one-shot is still sounding.
    bool isPlaying() const;

    // Gain 0..1 for everything the source plays (clamped).
    void setVolume(float volume);
    // Current gain.
    float volume() const { return volume_; }
    // Playback speed (and so pitch) factor for everything the source plays; 1 is as recorded.
    void setPitch(float pitch);
    // Current pitch factor.
    float pitch() const { return pitch_; }
    // Whether the main clip restarts at its end; takes effect on the playing clip too.
    void setLoop(bool loop);
    // Current looping flag.
    bool loop() const { return loop_; }
    // Disabling stops everything and makes play calls no-ops; enabling plays the main clip
    // only when playOnEnable() is set.
    void setEnabled(bool enabled);
    // Current enabled flag (true on creation).
    bool enabled() const { return enabled_; }
    // Whether setEnabled(true) on a disabled source starts the main clip.
    void setPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }
    // Current play-on-enable flag (false on creation).
    bool playOnEnable() const { return playOnEnable_; }

  private:
    friend class AudioEngine;
    struct OneShot {
        std::uint32_t voice = 0;
        float volumeScale = 1.0f;
    };

    explicit SoundSource(std::shared_ptr<AudioBackend> backend);
    void applyParams();
    void stopMain();
    void pruneOneShots();

    std::shared_ptr<AudioBackend> backend_;
    AudioClipPtr clip_;
    std::uint32_t mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool enabled_ = true;
    bool playOnEnable_ = false;
};

}  // namespace eng
