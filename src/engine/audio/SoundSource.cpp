/*
 * Drives one main voice and a list of one-shot voices on a shared backend, holding only their ids,
 * where 0 stands for no voice. play() and playOneShot() start voices with the current volume and
 * pitch, and the setters pass later changes on to voices already started. Voices go back through
 * stopVoice(): the main one on a stop, restart or change of clip, the one-shots on a stop or when
 * a later one-shot prunes the finished ones.
 */
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

#include "engine/audio/AudioBackend.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

SoundSource::SoundSource(std::shared_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_);
}

SoundSource::~SoundSource() {
    stop();
}

void SoundSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    stopMain();
    clip_ = std::move(clip);
}

void SoundSource::play() {
    if (!enabled_ || !clip_) return;
    // Gives the old voice back before its id is overwritten; otherwise it could sound on with
    // nothing left to stop it by.
    stopMain();
    mainVoice_ = backend_->startVoice(clip_, VoiceParams{volume_, pitch_, loop_});
}

void SoundSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!enabled_ || !clip) return;
    // Clamping would let a NaN through, so it is turned away first.
    if (!std::isfinite(volumeScale)) {
        logger("audio")->warn("ignoring one-shot '{}' with a non-finite volume", clip->name());
        return;
    }
    // Finished one-shots are dropped here, so a source fired every frame holds only the live ones.
    pruneOneShots();
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    const auto voice =
        backend_->startVoice(std::move(clip), VoiceParams{volume_ * scale, pitch_, false});
    // The scale is kept so that setVolume() can work out the product again: volume 0.5 with scale
    // 0.4 plays at 0.2, and at 0.4 once the volume is 1.
    if (voice != 0) oneShots_.push_back(OneShot{voice, scale});
}

void SoundSource::stop() {
    stopMain();
    for (const OneShot& shot : oneShots_)
        backend_->stopVoice(shot.voice);
    oneShots_.clear();
}

bool SoundSource::isPlaying() const {
    if (mainVoice_ != 0 && backend_->isVoicePlaying(mainVoice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const OneShot& shot) {
        return backend_->isVoicePlaying(shot.voice);
    });
}

void SoundSource::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        logger("audio")->warn("ignoring a non-finite source volume");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyParams();
}

void SoundSource::setPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        logger("audio")->warn("ignoring a non-finite source pitch");
        return;
    }
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    applyParams();
}

void SoundSource::setLoop(bool loop) {
    loop_ = loop;
    // One-shots need no update here, as they are started without looping.
    if (mainVoice_ != 0) backend_->setVoiceParams(mainVoice_, VoiceParams{volume_, pitch_, loop_});
}

void SoundSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Set before play() is called, which does nothing on a disabled source.
    enabled_ = enabled;
    if (!enabled_) {
        stop();
    } else if (playOnEnable_) {
        play();
    }
}

void SoundSource::applyParams() {
    if (mainVoice_ != 0) backend_->setVoiceParams(mainVoice_, VoiceParams{volume_, pitch_, loop_});
    for (const OneShot& shot : oneShots_) {
        backend_->setVoiceParams(shot.voice,
                                 VoiceParams{volume_ * shot.volumeScale, pitch_, false});
    }
}

void SoundSource::stopMain() {
    if (mainVoice_ == 0) return;
    backend_->stopVoice(mainVoice_);
    mainVoice_ = 0;
}

void SoundSource::pruneOneShots() {
    std::erase_if(oneShots_, [this](const OneShot& shot) {
        if (backend_->isVoicePlaying(shot.voice)) return false;
        backend_->stopVoice(shot.voice);
        return true;
    });
}

}  // namespace eng
