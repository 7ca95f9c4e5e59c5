#pragma once
// The sound device opened on another thread while the game starts. Opening it makes OpenAL
// start its threads, and a thread started while the GL driver's libraries load waits for the
// whole load: so the device opens on the driver's worker once the load is done, and the game
// goes on meanwhile. Internal to the audio module.

#include "engine/audio/AudioBackend.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace eng {

// Stands for the device until it has opened. A voice started before is kept, reported as
// playing, and started on the device, from its beginning, with the first call after the
// opening (the frame's update at the latest); a master gain set before is kept and handed on.
// Only asking for the output waits for the opening. Used, like every backend, from the frame
// loop's thread; only open() runs on the other one.
class DeferredAudioBackend final : public AudioBackend {
  public:
    // Opens the system's sound device (silent when there is none, as logged), once; from the
    // thread that opens it. Every wait ends here.
    void open();

    // The opened output (Device, or Silent after a failed open); waits for the opening.
    AudioOutput output() const override;
    VoiceId startVoice(AudioClipPtr clip, const VoiceParams& params) override;
    void setVoiceParams(VoiceId voice, const VoiceParams& params) override;
    bool isVoicePlaying(VoiceId voice) override;
    void stopVoice(VoiceId voice) override;
    // Kept until the device is there, when it is opened; handed on at once after.
    void setMasterGain(float gain) override;
    void update(double dtSeconds) override;
    // Waits for the opening, then releases the device.
    void shutdown() override;

  private:
    // The opened backend, waiting for it; the kept gain goes on first.
    AudioBackend& opened() const;
    // The opened backend if the opening is done, without waiting; null otherwise.
    AudioBackend* openedNow() const;
    void adopt(std::shared_ptr<AudioBackend> backend) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::shared_ptr<AudioBackend> made_;  // set by open(), under the mutex

    // The frame loop's own view, taken over from made_ once it is there.
    mutable std::shared_ptr<AudioBackend> backend_;
    mutable bool gainKept_ = false;
    mutable float gain_ = 1.0f;
    // Voices by the ids handed out here: the opened backend's id, or (until the opening) what
    // the voice is to play.
    struct Voice {
        VoiceId opened = 0;  // 0 while it waits for the device
        AudioClipPtr clip;
        VoiceParams params;
    };
    mutable std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace eng
