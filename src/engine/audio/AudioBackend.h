#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

#include <cstdint>

namespace eng {

// The settings of one playing voice, as a source hands them down.
struct VoiceParams {
    float gain = 1.0f;   // linear, 0..1
    float pitch = 1.0f;  // playback speed factor, > 0
    bool loop = false;   // restart at the end instead of stopping
};

// What a backend must do for sources; internal to the audio module. A voice is one clip
// playing once (or looping); a source owns its voices and frees each with stopVoice().
class AudioBackend {
  public:
    // Names a voice; 0 is "no voice".
    using VoiceId = std::uint32_t;

    virtual ~AudioBackend() = default;
    // The kind of output this backend makes.
    virtual AudioOutput output() const = 0;
    // Starts the clip from its beginning; 0 when it can't play (empty clip, no voices left).
    virtual VoiceId startVoice(AudioClipPtr clip, const VoiceParams& params) = 0;
    // Changes gain, pitch and looping of a voice while it plays.
    virtual void setVoiceParams(VoiceId voice, const VoiceParams& params) = 0;
    // True while the voice still sounds.
    virtual bool isVoicePlaying(VoiceId voice) = 0;
    // Stops the voice and frees it; the id is invalid afterwards.
    virtual void stopVoice(VoiceId voice) = 0;
    // Gain applied to the whole mix.
    virtual void setMasterGain(float gain) = 0;
    // Advances playback by dt seconds of game time.
    virtual void update(double dtSeconds) = 0;
    // Releases the output; afterwards every call is a harmless no-op (sources may outlive it).
    virtual void shutdown() = 0;
};

}  // namespace eng
