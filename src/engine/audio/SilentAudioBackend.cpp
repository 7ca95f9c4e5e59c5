/*
 * Keeps time for voices that make no sound: startVoice() records the clip's length, update()
 * advances positions and clears the playing flag at the end, and a finished voice stays stored
 * until stopVoice() or shutdown() removes it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace eng {

AudioBackend::VoiceId SilentAudioBackend::startVoice(AudioClipPtr clip, const VoiceParams& params) {
    if (shutDown_ || !clip || clip->empty()) return 0;
    const VoiceId id = nextId_++;
    // Id 0 means "no voice", so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    voices_[id] = Voice{clip->length(), 0.0, params, true};
    return id;
}

void SilentAudioBackend::setVoiceParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool SilentAudioBackend::isVoicePlaying(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void SilentAudioBackend::stopVoice(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::update(double dtSeconds) {
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        v.position += dtSeconds * static_cast<double>(v.params.pitch);
        if (v.position < v.length) continue;
        if (v.params.loop) {
            // Keeps the overshoot: with length 2.0, a position of 2.3 wraps to 0.3, so the loop's
            // timing does not slip.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.playing = false;
        }
    }
}

void SilentAudioBackend::shutdown() {
    voices_.clear();
    shutDown_ = true;
}

}  // namespace eng
