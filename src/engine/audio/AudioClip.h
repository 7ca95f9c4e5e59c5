#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A piece of PCM audio held in memory: interleaved float samples in [-1, 1], mono or stereo.
class AudioClip {
  public:
    // The rate every clip the game makes uses.
    static constexpr int kDefaultSampleRate = 44100;

    // An empty clip: no samples, zero length.
    AudioClip() = default;
    // Takes interleaved float samples; channels is 1 or 2, samples.size() a multiple of it.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Builds a clip from interleaved int16 samples (as read from a 16-bit file).
    static AudioClip fromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples);

    // The clip's name, for logs and look-ups.
    const std::string& name() const { return name_; }
    // Frames per second.
    int sampleRate() const { return sampleRate_; }
    // 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    // Number of frames (one sample per channel each).
    std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    // Length in seconds at pitch 1.
    double length() const;
    // True when the clip holds no frames.
    bool empty() const { return samples_.empty(); }
    // Interleaved float samples.
    std::span<const float> samples() const { return samples_; }
    // Samples converted to int16, clamped to the int16 range.
    std::vector<std::int16_t> toInt16() const;
    // Largest absolute sample value.
    float peak() const;

  private:
    std::string name_;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = 1;
    std::vector<float> samples_;
};

// Clips are shared between the game's content and the sources that play them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
