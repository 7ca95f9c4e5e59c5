#pragma once

#include "engine/core/MadeOnce.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A piece of PCM audio held in memory: interleaved float samples in [-1, 1], mono or stereo.
// A deferred clip knows its name, rate, channels and length from the start and renders its
// samples the first time anything reads them (or when render() is called, from any thread):
// what only needs the length (a silent output timing a voice) never pays for the synthesis.
class AudioClip {
  public:
    // The rate every clip the game makes uses.
    static constexpr int kDefaultSampleRate = 44100;
    // Makes the samples of a deferred clip.
    using Render = std::function<AudioClip()>;

    // An empty clip: no samples, zero length.
    AudioClip() = default;
    // Takes interleaved float samples; channels is 1 or 2, samples.size() a multiple of it.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Builds a clip from interleaved int16 samples (as read from a 16-bit file).
    static AudioClip fromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples);
    // A clip of the promised shape whose samples `render` makes when first needed, once, even
    // when several threads ask at once. A rendering of another shape is a programming error
    // (asserted; otherwise logged and cut or padded with silence to the promised length).
    static AudioClip deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              Render render);

    // The clip's name, for logs and look-ups.
    const std::string& name() const { return name_; }
    // Frames per second.
    int sampleRate() const { return sampleRate_; }
    // 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    // Number of frames (one sample per channel each).
    std::size_t frameCount() const { return frames_; }
    // Length in seconds at pitch 1.
    double length() const;
    // True when the clip holds no frames.
    bool empty() const { return frames_ == 0; }
    // Interleaved float samples (a deferred clip renders them first, or waits for the thread
    // rendering them).
    std::span<const float> samples() const;
    // True once the samples are there: reading them will not wait.
    bool ready() const;
    // Renders a deferred clip's samples now unless done already (any thread may call it).
    void render() const;
    // Samples converted to int16, clamped to the int16 range.
    std::vector<std::int16_t> toInt16() const;
    // Largest absolute sample value.
    float peak() const;

  private:
    std::string name_;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = 1;
    std::size_t frames_ = 0;
    std::vector<float> samples_;
    MadeOnce<std::vector<float>> samplesMade_;  // a deferred clip's samples, shared by its copies
};

// Clips are shared between the game's content and the sources that play them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
