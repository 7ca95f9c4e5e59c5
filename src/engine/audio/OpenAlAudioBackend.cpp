/*
 * Plays clips as OpenAL sources, either on the sound device or mixed into a WAV file in step with
 * game time. startVoice() pairs a source from a reuse pool with a buffer cached per clip; on the
 * device, a clip still to be rendered leaves its voice waiting until update() finds it ready.
 * Voices own their clips, the buffer cache only watches them, and update() deletes buffers whose
 * clips are gone. After shutdown() the context is null and the public calls do nothing.
 */
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng {

namespace {

// Bounds the mix buffer however long an update is: 4096 stereo frames are 8192 floats, or 32 KiB.
constexpr std::uint64_t kRenderChunkFrames = 4096;
// The mix runs this far below full scale (about -4.4 dB), so the motor, the boost and a cue or
// two stay clear of the limiter, which only has to catch a crash's pile-up.
constexpr float kMixHeadroom = 0.6f;

// The name goes straight into log messages, so a null from OpenAL is replaced by a printable
// string.
const char* deviceName(ALCdevice* device) {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name != nullptr ? name : "?";
}

}  // namespace

// Takes ownership of the device and the context. The context is made current first because the al
// calls below act on whichever context is current.
OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, AudioOutput output)
    : device_(device), context_(context), output_(output) {
    makeCurrent();
    // OpenAL Soft matches extension names in any case; the browser's OpenAL only as it spells
    // them.
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE ||
                    alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
    // All sources are 2D: no distance model, so a source at the listener is panned centre.
    alDistanceModel(AL_NONE);
    // The same level setMasterGain(1) gives, so an engine whose volume is never set sounds no
    // louder.
    alListenerf(AL_GAIN, kMixHeadroom);
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        logger("audio")->warn("no sound device could be opened, playing silently");
        return nullptr;
    }
    // OpenAL Soft's output limiter keeps a pile-up of cues (a crash over the motor, the boost
    // and the brake) from clipping; asked for here so that every device has it. The browser's
    // OpenAL refuses a context asked for it (its output is the page's audio graph, which
    // clamps), so there the context takes no attributes.
    const ALCint limiter[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    ALCcontext* context =
        alcCreateContext(device, platform::audioLimiterAvailable() ? limiter : nullptr);
    if (context == nullptr) {
        logger("audio")->warn("device '{}' refused a context, playing silently",
                              deviceName(device));
        // No backend object owns the device yet, so it is closed by hand on this path.
        alcCloseDevice(device);
        return nullptr;
    }
    logger("audio")->info("playing on device '{}'", deviceName(device));
    return std::unique_ptr<OpenAlAudioBackend>(
        new OpenAlAudioBackend(device, context, AudioOutput::Device));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openLoopback(
    const std::filesystem::path& wavPath) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        logger("audio")->warn("OpenAL has no loopback rendering for '{}', playing silently",
                              wavPath.string());
        return nullptr;
    }
    // The loopback calls belong to an extension, so they are looked up at run time and all three
    // are checked before a device is opened.
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoop == nullptr || formatSupported == nullptr || renderSamples == nullptr) {
        logger("audio")->warn("OpenAL loopback functions missing for '{}', playing silently",
                              wavPath.string());
        return nullptr;
    }
    ALCdevice* device = openLoop(nullptr);
    if (device == nullptr) {
        logger("audio")->warn("cannot open an OpenAL loopback device, playing silently");
        return nullptr;
    }
    // Asked before the context is created, since its attributes demand exactly this format and
    // render() hands mix_ over as stereo floats.
    if (formatSupported(device, kLoopbackSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        logger("audio")->warn(
            "loopback device cannot render stereo float at {} Hz, playing silently",
            kLoopbackSampleRate);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attrs[] = {ALC_FREQUENCY,
                            kLoopbackSampleRate,
                            ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_OUTPUT_LIMITER_SOFT,  // float output has none unless asked
                            ALC_TRUE,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (context == nullptr) {
        logger("audio")->warn("loopback device refused a context, playing silently");
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> backend(
        new OpenAlAudioBackend(device, context, AudioOutput::Wave));
    if (!backend->wav_.open(wavPath, kLoopbackSampleRate, 2, WavSampleFormat::Float32)) {
        logger("audio")->warn("no WAV output, playing silently");
        return nullptr;  // the destructor frees the device
    }
    // render() calls through this pointer. It is set before the backend is handed out, so it is
    // there by the first update().
    backend->renderSamples_ = renderSamples;
    logger("audio")->info("rendering the mix in game time to '{}'", wavPath.string());
    return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    shutdown();
}

// Returns false once shutdown() has released the context. The callers test this, which is how a
// voice call made after the engine has gone turns into a no-op.
bool OpenAlAudioBackend::makeCurrent() {
    if (context_ == nullptr) return false;
    // Tests may hold several engines; each call must reach this engine's context.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    return true;
}

// Returns the clip's cached buffer, or uploads its samples and caches the result; 0 means failure.
// The cache is keyed by address but keeps a weak pointer, because a freed clip's address may be
// given to a new one. Reading the samples of a clip that is not ready renders it here, on the
// calling thread.
ALuint OpenAlAudioBackend::bufferFor(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // Same address, different clip: the old one is gone and no voice can still use it.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    // OpenAL holds an error until it is read, so an old one is cleared here lest it be blamed on
    // the calls below.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        logger("audio")->warn("no OpenAL buffer left for clip '{}'", clip->name());
        return 0;
    }
    const bool stereo = clip->channels() == 2;
    if (floatBuffers_) {
        const auto samples = clip->samples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                     samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                     clip->sampleRate());
    } else {
        const auto pcm = clip->toInt16();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        logger("audio")->warn("OpenAL rejected the data of clip '{}'", clip->name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // Cached only after a successful upload, so a rejected clip is tried again the next time it is
    // played.
    buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
}

// Hands out a pooled source if there is one, otherwise a new one; 0 means none is left. The 2D
// settings below stay with a source, so a pooled one needs only its buffer and voice parameters
// set. The flag limits the warning to one per run of failures, until a new source can be made
// again.
ALuint OpenAlAudioBackend::acquireSource() {
    if (!freeSources_.empty()) {
        const ALuint source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!sourcesExhausted_) logger("audio")->warn("out of OpenAL sources, dropping sounds");
        sourcesExhausted_ = true;
        return 0;
    }
    sourcesExhausted_ = false;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

// Returns the new voice's id, or 0 when there is nothing to play or OpenAL has no room. The caller
// ends the voice with stopVoice(), even after it has run out, as that is what returns the source
// to the pool.
AudioBackend::VoiceId OpenAlAudioBackend::startVoice(AudioClipPtr clip, const VoiceParams& params) {
    if (!makeCurrent() || !clip || clip->empty()) return 0;
    // A sound not made yet is made on a thread of its own while its voice waits, where the
    // platform has threads; elsewhere (the browser) it is made here, before the voice starts.
    if (output_ == AudioOutput::Device && !clip->ready() && platform::workerThreads()) {
        const ALuint source = acquireSource();
        if (source == 0) return 0;
        // Voices of the same clip share one render. The entry holds the clip, so its address
        // cannot pass to another clip while it serves as the key.
        if (!renders_.count(clip.get())) {
            renders_.emplace(clip.get(),
                             Render{clip, BackgroundWork([c = clip](const std::atomic<bool>&) {
                                        c->render();
                                    })});
        }
        const VoiceId id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        voices_[id] = Voice{source, std::move(clip), true};
        // The source keeps these values while it waits, so startWaitingVoices() only has to attach
        // the buffer and play.
        setVoiceParams(id, params);
        return id;
    }
    // The buffer comes before the source: if the upload fails, no source has been taken from the
    // pool that would need giving back.
    const ALuint buffer = bufferFor(clip);
    if (buffer == 0) return 0;
    const ALuint source = acquireSource();
    if (source == 0) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    const VoiceId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    voices_[id] = Voice{source, std::move(clip)};
    // Set before playing, so that the first samples already have the right gain and pitch.
    setVoiceParams(id, params);
    alSourcePlay(source);
    return id;
}

// Starts the voices whose clips have been rendered since the last update. It relies on update()
// having made the context current. bufferFor() finds the samples ready, so it uploads them without
// rendering on this thread.
void OpenAlAudioBackend::startWaitingVoices() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.waiting || !v.clip->ready()) {
            ++it;
            continue;
        }
        v.waiting = false;
        const ALuint buffer = bufferFor(v.clip);
        if (buffer == 0) {
            // Nothing to play after all: the voice ends as a voice that could not start would.
            alSourceStop(v.source);
            freeSources_.push_back(v.source);
            it = voices_.erase(it);
            continue;
        }
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(v.source);
        ++it;
    }
    // Finished renders are dropped after the voices were served. A render whose voices were all
    // stopped meanwhile stays here until it is done, because erasing it earlier would make the
    // frame loop wait.
    for (auto it = renders_.begin(); it != renders_.end();) {
        if (it->second.clip->ready()) {
            it = renders_.erase(it);
        } else {
            ++it;
        }
    }
}

// Sets the voice's own gain only; OpenAL multiplies it by the listener gain, which carries the
// master volume and the headroom.
void OpenAlAudioBackend::setVoiceParams(VoiceId voice, const VoiceParams& params) {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !makeCurrent()) return;
    const ALuint source = it->second.source;
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::isVoicePlaying(VoiceId voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !makeCurrent()) return false;
    // Its source has not been played yet, so OpenAL would not report it as playing and the caller
    // would take the voice for finished.
    if (it->second.waiting) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::stopVoice(VoiceId voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !makeCurrent()) return;
    const ALuint source = it->second.source;
    alSourceStop(source);
    // OpenAL refuses to delete a buffer still attached to a source, so a pooled source must not
    // hold on to one; collectBuffers() depends on this.
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
    voices_.erase(it);
}

// The listener gain scales the whole mix: a master gain of 0.5 sets 0.5 * 0.6 = 0.3.
void OpenAlAudioBackend::setMasterGain(float gain) {
    if (makeCurrent()) alListenerf(AL_GAIN, gain * kMixHeadroom);
}

// Advances the output by one frame: Wave renders the game time that has passed, while the device
// plays by itself and only needs its waiting voices started.
void OpenAlAudioBackend::update(double dtSeconds) {
    if (!makeCurrent()) return;
    if (output_ == AudioOutput::Wave) {
        // For example, at 44100 Hz a step of 1/144 s is 306.25 frames. Rounding each step would
        // give 1224 frames after four updates; rounding the total gives 1225.
        gameSeconds_ += dtSeconds;
        // Rounding the running total, not each step, keeps the file exactly as long as game time.
        const auto target = static_cast<std::uint64_t>(
            std::llround(gameSeconds_ * static_cast<double>(kLoopbackSampleRate)));
        if (target > renderedFrames_) render(target - renderedFrames_);
    } else {
        startWaitingVoices();
    }
    // connected_ turns false at the first loss and stays so, which ends the polling and keeps the
    // warning to one.
    if (output_ == AudioOutput::Device && connected_ &&
        alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        if (connected != ALC_TRUE) {
            logger("audio")->warn("sound device '{}' was lost, sounds stop", deviceName(device_));
            connected_ = false;
        }
    }
    collectBuffers();
}

// Mixes the given number of frames and appends them to the WAV file in chunks: 10000 frames go out
// as 4096, 4096 and 1808. renderedFrames_ grows with each chunk, so the next update() asks only
// for what is new.
void OpenAlAudioBackend::render(std::uint64_t frames) {
    while (frames > 0) {
        const std::uint64_t chunk = std::min(frames, kRenderChunkFrames);
        mix_.resize(static_cast<std::size_t>(chunk) * 2);
        renderSamples_(device_, mix_.data(), static_cast<ALCsizei>(chunk));
        wav_.write(mix_);
        renderedFrames_ += chunk;
        frames -= chunk;
    }
}

// An expired clip has no voice left, because a voice owns its clip until stopVoice() has detached
// the buffer. Its buffer can therefore be deleted without cutting off a sound.
void OpenAlAudioBackend::collectBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Also run by the destructor; a second call finds no context and returns. Sources go before
// buffers, since a buffer in use cannot be deleted, and both go before the context they belong to.
void OpenAlAudioBackend::shutdown() {
    renders_.clear();  // waits for renders in flight: they hold nothing of OpenAL's
    if (context_ == nullptr) return;
    makeCurrent();
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voices_.clear();
    if (!freeSources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
    freeSources_.clear();
    for (auto& [clip, cached] : buffers_)
        alDeleteBuffers(1, &cached.buffer);
    buffers_.clear();
    if (wav_.isOpen()) {
        wav_.close();
        logger("audio")->info("wrote {:.3f} s of mix",
                              static_cast<double>(renderedFrames_) / kLoopbackSampleRate);
    }
    // A context should not be current while it is destroyed, and the device can be closed only
    // once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
}

}  // namespace eng
