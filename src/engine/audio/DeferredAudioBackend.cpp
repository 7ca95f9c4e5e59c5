#include "engine/audio/DeferredAudioBackend.h"

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace eng {

void DeferredAudioBackend::open() {
    std::shared_ptr<AudioBackend> backend = OpenAlAudioBackend::openDevice();
    if (!backend) backend = std::make_shared<SilentAudioBackend>();  // the reason is logged
    {
        std::lock_guard lock(mutex_);
        if (made_) return;
        made_ = std::move(backend);
    }
    done_.notify_all();
}

void DeferredAudioBackend::adopt(std::shared_ptr<AudioBackend> backend) const {
    backend_ = std::move(backend);
    if (gainKept_) backend_->setMasterGain(gain_);
}

AudioBackend& DeferredAudioBackend::opened() const {
    if (!backend_) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return made_ != nullptr; });
        auto made = made_;
        lock.unlock();
        adopt(std::move(made));
    }
    return *backend_;
}

AudioBackend* DeferredAudioBackend::openedNow() const {
    if (!backend_) {
        std::unique_lock lock(mutex_);
        if (!made_) return nullptr;
        auto made = made_;
        lock.unlock();
        adopt(std::move(made));
    }
    return backend_.get();
}

AudioOutput DeferredAudioBackend::output() const {
    return opened().output();
}

AudioBackend::VoiceId DeferredAudioBackend::startVoice(AudioClipPtr clip,
                                                       const VoiceParams& params) {
    return opened().startVoice(std::move(clip), params);
}

void DeferredAudioBackend::setVoiceParams(VoiceId voice, const VoiceParams& params) {
    opened().setVoiceParams(voice, params);
}

bool DeferredAudioBackend::isVoicePlaying(VoiceId voice) {
    return opened().isVoicePlaying(voice);
}

void DeferredAudioBackend::stopVoice(VoiceId voice) {
    opened().stopVoice(voice);
}

void DeferredAudioBackend::setMasterGain(float gain) {
    if (AudioBackend* b = openedNow()) {
        b->setMasterGain(gain);
        return;
    }
    gainKept_ = true;
    gain_ = gain;
}

void DeferredAudioBackend::update(double dtSeconds) {
    if (AudioBackend* b = openedNow()) b->update(dtSeconds);
}

void DeferredAudioBackend::shutdown() {
    opened().shutdown();
}

}  // namespace eng
