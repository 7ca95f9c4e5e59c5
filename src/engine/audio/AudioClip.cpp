/*
 * Holds sound samples with their rate and channel count, either given up front or made by a
 * callback when asked for. A deferred clip states its frame count beforehand, and its result is
 * cut or padded to that count. Peak and 16-bit conversion read through the same accessor as
 * outside callers, so each of them can set off the rendering.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      samples_(std::move(samples)) {
    assert(sampleRate > 0);
    assert(channels == 1 || channels == 2);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

AudioClip AudioClip::deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              Render render) {
    assert(sampleRate > 0);
    assert(channels == 1 || channels == 2);
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    clip.frames_ = frames;
    // Copies the name and shape instead of pointing at `clip`, which is returned from here and may
    // change address.
    clip.samplesMade_ = MadeOnce<std::vector<float>>([name = clip.name_, sampleRate, channels,
                                                      frames, render = std::move(render)] {
        AudioClip made = render ? render() : AudioClip();
        const bool same =
            made.sampleRate_ == sampleRate && made.channels_ == channels && made.frames_ == frames;
        assert(same && "a deferred clip rendered to another shape than it promised");
        if (!same) {
            logger("audio")->error("clip '{}' rendered {} frames at {} Hz x {} instead of {}", name,
                                   made.frames_, made.sampleRate_, made.channels_, frames);
        }
        std::vector<float> samples;
        // The rendered clip may itself be deferred; then its samples are copied out, since the
        // accessor gives only a read-only view.
        if (made.samplesMade_) {
            const auto all = made.samples();
            samples.assign(all.begin(), all.end());
        } else {
            samples = std::move(made.samples_);
        }
        // Makes the length match the promise: 100 frames on 2 channels are 200 values, so 150 gain
        // 50 zeros and 250 lose the last 50.
        samples.resize(frames * static_cast<std::size_t>(channels), 0.0f);
        return samples;
    });
    return clip;
}

void AudioClip::render() const {
    if (samplesMade_) samplesMade_.get();
}

bool AudioClip::ready() const {
    return samplesMade_.ready();
}

std::span<const float> AudioClip::samples() const {
    if (!samplesMade_) return samples_;
    return samplesMade_.get();
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](std::int16_t s) {
        // -32768 / 32767 falls just below -1, so the floor brings it back to -1.
        return std::max(static_cast<float>(s) / 32767.0f, -1.0f);
    });
    return AudioClip(std::move(name), sampleRate, channels, std::move(out));
}

double AudioClip::length() const {
    return static_cast<double>(frameCount()) / static_cast<double>(sampleRate_);
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    const auto all = samples();
    std::vector<std::int16_t> out(all.size());
    std::transform(all.begin(), all.end(), out.begin(), [](float s) {
        // Clamping first keeps the product within int16: 1.5 becomes 32767, 0.5 becomes 16384, and
        // -1 becomes -32767, not -32768.
        const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        return static_cast<std::int16_t>(scaled);
    });
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples())
        p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace eng
