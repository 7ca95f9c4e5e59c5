/*
 * Queues voices and the master gain until another thread has opened the sound device, then passes
 * calls through to it. open() publishes the result in made_ under the mutex; the frame loop picks
 * it up in adopt(), which fills backend_ and starts the queue. After that the frame loop takes no
 * lock.
 */
#include "engine/audio/DeferredAudioBackend.h"

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <vector>

namespace eng {

void DeferredAudioBackend::open() {
    // Opened before the mutex is taken, so openedNow() on the frame loop is not held up while the
    // device opens.
    std::shared_ptr<AudioBackend> backend = OpenAlAudioBackend::openDevice();
    if (!backend) backend = std::make_shared<SilentAudioBackend>();  // the reason is logged
    {
        std::lock_guard lock(mutex_);
        if (made_) return;
        made_ = std::move(backend);
    }
    done_.notify_all();
}

// Runs once, on the frame loop's thread. The gain goes on before the voices so that none starts at
// the wrong level, and the ids are collected first because erasing from voices_ while walking it
// would break the loop.
void DeferredAudioBackend::adopt(std::shared_ptr<AudioBackend> backend) const {
    backend_ = std::move(backend);
    if (gainKept_) backend_->setMasterGain(gain_);
    // The voices that waited start now, in the order they were asked for.
    std::vector<VoiceId> waiting;
    for (const auto& [id, v] : voices_)
        if (v.opened == 0) waiting.push_back(id);
    std::sort(waiting.begin(), waiting.end());
    for (VoiceId id : waiting) {
        Voice& v = voices_[id];
        v.opened = backend_->startVoice(std::move(v.clip), v.params);
        v.clip.reset();
        if (v.opened == 0) voices_.erase(id);  // it could not play: as if it had ended
    }
}

AudioBackend& DeferredAudioBackend::opened() const {
    if (!backend_) {
        std::unique_lock lock(mutex_);
        // The predicate covers an open() that finished before this wait began, as well as spurious
        // wake-ups.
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
    Voice v;
    if (AudioBackend* b = openedNow()) {
        v.opened = b->startVoice(std::move(clip), params);
        if (v.opened == 0) return 0;
    } else {
        if (!clip || clip->empty()) return 0;  // what a device does with it
        v.clip = std::move(clip);
        v.params = params;
    }
    // Ids are this class's own, so they survive the opening: if voice 1 was stopped while waiting,
    // voice 2 may become the device's voice 1, yet the caller goes on using 2. Zero means failure
    // and is skipped when the counter wraps.
    const VoiceId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    voices_[id] = std::move(v);
    return id;
}

void DeferredAudioBackend::setVoiceParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.opened == 0) {
        it->second.params = params;
    } else {
        // A non-zero opened id exists only after adopt() or a direct start, so backend_ is set
        // here.
        backend_->setVoiceParams(it->second.opened, params);
    }
}

bool DeferredAudioBackend::isVoicePlaying(VoiceId voice) {
    openedNow();  // a voice that waited may have started meanwhile
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.opened == 0 || backend_->isVoicePlaying(it->second.opened);
}

void DeferredAudioBackend::stopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.opened != 0) backend_->stopVoice(it->second.opened);
    // For a waiting voice this is all it takes: adopt() no longer finds it and never starts it.
    voices_.erase(it);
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
