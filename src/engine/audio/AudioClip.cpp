#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    assert(sampleRate > 0);
    assert(channels == 1 || channels == 2);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](std::int16_t s) {
        return std::max(static_cast<float>(s) / 32767.0f, -1.0f);
    });
    return AudioClip(std::move(name), sampleRate, channels, std::move(out));
}

double AudioClip::length() const {
    return static_cast<double>(frameCount()) / static_cast<double>(sampleRate_);
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    std::vector<std::int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        return static_cast<std::int16_t>(scaled);
    });
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples_)
        p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace eng
