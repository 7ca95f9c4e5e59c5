#pragma once

#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace eng {

// Plays nothing but keeps each voice's position, so "is playing" answers as with a device.
class SilentAudioBackend final : public AudioBackend {
  public:
    // The output kind reported; a device that failed to open still reports Silent.
    AudioOutput output() const override { return AudioOutput::Silent; }
    // Starts a timed voice at position 0.
    VoiceId startVoice(AudioClipPtr clip, const VoiceParams& params) override;
    // Pitch changes take effect from the next update on.
    void setVoiceParams(VoiceId voice, const VoiceParams& params) override;
    // True until the voice's position passes the clip's end (never, while looping).
    bool isVoicePlaying(VoiceId voice) override;
    // Forgets the voice.
    void stopVoice(VoiceId voice) override;
    // Nothing to scale.
    void setMasterGain(float) override {}
    // Moves every voice on by dt * pitch seconds of clip time.
    void update(double dtSeconds) override;
    // Forgets every voice.
    void shutdown() override;

  private:
    struct Voice {
        double length = 0.0;    // clip seconds
        double position = 0.0;  // clip seconds played
        VoiceParams params;
        bool playing = true;
    };

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    bool shutDown_ = false;
};

}  // namespace eng
