/*
 * Ties a SoundSource to the life of a scene component. The engine is chosen once, at construction,
 * and the source stays with it. Enabling and disabling switch the source, while play requests on
 * an inactive component are dropped, not queued.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Current.h"

namespace eng {

namespace {
// Without an app (unit tests, tools) sources still keep time on a silent engine of their own.
AudioEngine& engine() {
    if (auto* e = current<AudioEngine>()) return *e;
    static std::unique_ptr<AudioEngine> fallback = AudioEngine::create(AudioMode::silent());
    return *fallback;
}
}  // namespace

// Starts disabled, so the source stays off until onEnable() runs.
AudioSource::AudioSource() : source_(engine().createSource()) {
    source_->setEnabled(false);
}

AudioSource::~AudioSource() = default;

void AudioSource::bind(Binder<AudioSource>& b) {
    b.value("playOnAwake", &AudioSource::playOnAwake);
    b.getter("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
    b.getter("pitch", [](AudioSource& s) { return s.pitch(); });
    b.getter("volume", [](AudioSource& s) { return s.volume(); });
}

// The source is enabled before it is asked to play, and playOnAwake is read anew at each enabling.
void AudioSource::onEnable() {
    source_->setEnabled(true);
    if (playOnAwake) source_->play();
}

void AudioSource::onDisable() {
    source_->setEnabled(false);
}

void AudioSource::play() {
    if (isActiveAndEnabled()) source_->play();
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (isActiveAndEnabled()) source_->playOneShot(std::move(clip), volumeScale);
}

}  // namespace eng
