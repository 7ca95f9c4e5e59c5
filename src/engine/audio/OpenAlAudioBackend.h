#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/BackgroundWork.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

// Plays voices as OpenAL sources, either on the default device or on a loopback device whose
// mix is rendered in game time (dt by dt) into a WAV file.
class OpenAlAudioBackend final : public AudioBackend {
  public:
    // The sample rate of the loopback mix and its WAV file.
    static constexpr int kLoopbackSampleRate = 44100;

    // Opens the system's default device; nullptr (after one log line) when there is none.
    static std::unique_ptr<OpenAlAudioBackend> openDevice();
    // Opens a loopback device writing its stereo float mix to wavPath; nullptr when it can't.
    static std::unique_ptr<OpenAlAudioBackend> openLoopback(const std::filesystem::path& wavPath);
    // Shuts down if not done yet.
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    // Device or Wave.
    AudioOutput output() const override { return output_; }
    // Starts an OpenAL source on the clip's (cached) buffer. On the device, a deferred clip not
    // rendered yet is rendered on a thread of its own and its voice starts with the first update
    // after that (it counts as playing meanwhile), so the frame never waits for a synthesis; the
    // wave output waits, so its file is the same however fast the rendering is.
    VoiceId startVoice(AudioClipPtr clip, const VoiceParams& params) override;
    // Sets AL_GAIN, AL_PITCH and AL_LOOPING.
    void setVoiceParams(VoiceId voice, const VoiceParams& params) override;
    // True while the source is in AL_PLAYING state.
    bool isVoicePlaying(VoiceId voice) override;
    // Stops the source and returns it to the pool.
    void stopVoice(VoiceId voice) override;
    // Sets the listener's gain.
    void setMasterGain(float gain) override;
    // Loopback: renders exactly the frames that dt adds to game time. Device: starts the voices
    // whose clips have been rendered since. Both: frees unused buffers.
    void update(double dtSeconds) override;
    // Closes the WAV file, frees every OpenAL object and closes the device.
    void shutdown() override;

  private:
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;     // keeps the buffer's clip alive while it plays
        bool waiting = false;  // its clip is being rendered; played once it is there
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, AudioOutput output);
    bool makeCurrent();
    ALuint bufferFor(const AudioClipPtr& clip);
    ALuint acquireSource();
    void collectBuffers();
    void startWaitingVoices();
    void render(std::uint64_t frames);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioOutput output_ = AudioOutput::Device;
    bool floatBuffers_ = false;
    bool connected_ = true;
    bool sourcesExhausted_ = false;

    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
    std::vector<ALuint> freeSources_;
    VoiceId nextId_ = 1;
    // Renders of deferred clips that voices wait for, by clip; done once the clip is ready
    // (dropping one waits for its worker).
    struct Render {
        AudioClipPtr clip;
        BackgroundWork work;
    };
    std::unordered_map<const AudioClip*, Render> renders_;

    // Loopback only.
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    WavWriter wav_;
    double gameSeconds_ = 0.0;
    std::uint64_t renderedFrames_ = 0;
    std::vector<float> mix_;
};

}  // namespace eng
