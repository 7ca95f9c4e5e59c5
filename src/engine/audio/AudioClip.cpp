#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>

namespace eng {

struct AudioClip::Pending {
    std::once_flag once;
    std::atomic<bool> done{false};
    Render make;
    std::vector<float> samples;
};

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
    clip.pending_ = std::make_shared<Pending>();
    clip.pending_->make = std::move(render);
    return clip;
}

void AudioClip::render() const {
    if (!pending_) return;
    Pending& p = *pending_;
    std::call_once(p.once, [&] {
        AudioClip made = p.make ? p.make() : AudioClip();
        const bool same = made.sampleRate_ == sampleRate_ && made.channels_ == channels_ &&
                          made.frames_ == frames_;
        assert(same && "a deferred clip rendered to another shape than it promised");
        if (!same) {
            logger("audio")->error("clip '{}' rendered {} frames at {} Hz x {} instead of {}",
                                   name_, made.frames_, made.sampleRate_, made.channels_, frames_);
        }
        if (made.pending_) {
            made.render();
            p.samples = made.pending_->samples;
        } else {
            p.samples = std::move(made.samples_);
        }
        p.samples.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
        p.make = nullptr;  // what it captured is not needed any more
        p.done.store(true, std::memory_order_release);
    });
}

bool AudioClip::ready() const {
    return !pending_ || pending_->done.load(std::memory_order_acquire);
}

std::span<const float> AudioClip::samples() const {
    if (!pending_) return samples_;
    render();
    return pending_->samples;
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
    const auto all = samples();
    std::vector<std::int16_t> out(all.size());
    std::transform(all.begin(), all.end(), out.begin(), [](float s) {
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
