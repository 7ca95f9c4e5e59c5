/*
 * Picks the backend that turns voices into sound and drives it from the frame loop. create() opens
 * the wanted output and falls back to silence. Sources share ownership of the backend with the
 * engine, so it can outlive the engine and is shut down explicitly.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace eng {

std::unique_ptr<AudioEngine> AudioEngine::create(const AudioMode& mode) {
    std::shared_ptr<AudioBackend> backend;
    switch (mode.output) {
        case AudioOutput::Device:
            backend = OpenAlAudioBackend::openDevice();
            break;
        case AudioOutput::Wave:
            backend = OpenAlAudioBackend::openLoopback(mode.wavePath);
            break;
        case AudioOutput::Silent:
            logger("audio")->info("silent output");
            break;
    }
    // The backends have logged why they could not open.
    if (!backend) backend = std::make_shared<SilentAudioBackend>();
    return std::unique_ptr<AudioEngine>(new AudioEngine(std::move(backend)));
}

// The engine and the returned call share one backend. The call must have run before the engine is
// destroyed, because the destructor's shutdown() waits for the opening.
AudioEngine::Opening AudioEngine::openDeviceElsewhere() {
    auto deferred = std::make_shared<DeferredAudioBackend>();
    return {std::unique_ptr<AudioEngine>(new AudioEngine(deferred)),
            [deferred] { deferred->open(); }};
}

AudioEngine::AudioEngine(std::shared_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioOutput AudioEngine::output() const {
    return backend_->output();
}

AudioEngine::~AudioEngine() {
    backend_->shutdown();
}

std::unique_ptr<SoundSource> AudioEngine::createSource() {
    return std::unique_ptr<SoundSource>(new SoundSource(backend_));
}

// NaN would pass through std::clamp unchanged, so it is refused before it reaches masterVolume_ or
// the backend.
void AudioEngine::setMasterVolume(float volume) {
    if (!std::isfinite(volume)) {
        logger("audio")->warn("ignoring a non-finite master volume");
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterGain(masterVolume_);
}

// One NaN added to time_ would stay there for good, and a negative step would turn game time back.
void AudioEngine::update(double dtSeconds) {
    if (!std::isfinite(dtSeconds) || dtSeconds < 0.0) {
        logger("audio")->warn("ignoring a bad frame time {}", dtSeconds);
        return;
    }
    time_ += dtSeconds;
    backend_->update(dtSeconds);
}

}  // namespace eng
