#include "game/audio/SoundController.h"

#include "engine/core/Log.h"

namespace game {

eng::Ref<SoundController> SoundController::Static;
float SoundController::_tempVol = 1.0f;

void SoundController::bind(eng::Binder<SoundController>& b) {
    b.instance("Static", &Static);
    b.value("_tempVol", &_tempVol);
    b.method("playBrakeSound", &SoundController::playBrakeSound);
    b.method("reduceVol", &SoundController::reduceVol);
    b.method("playLowFuelBeep", &SoundController::playLowFuelBeep);
    b.method("StopLowFuelBeep", &SoundController::StopLowFuelBeep);
}

void SoundController::start() {
    Static.reset(this);
}

eng::AudioSource* SoundController::source(std::size_t index) const {
    if (index < audioSources.size() && audioSources[index]) return audioSources[index].get();
    eng::logger("audio")->error("sound controller: one-shot source {} is missing", index + 1);
    return nullptr;
}

void SoundController::swithAudioSources(const eng::AudioClipPtr& clip) {
    auto* first = source(0);
    auto* second = source(1);
    if (!first || !second) return;
    eng::AudioSource* target = first;
    if (first->isPlaying()) {
        target = second;
    } else if (second->isPlaying()) {
        target = source(2);
    }
    if (target && clip) target->playOneShot(clip);
}

void SoundController::playBrakeSound() {
    if (auto* third = source(2); third && BrakeSound) third->playOneShot(BrakeSound);
}

void SoundController::reduceVol(float amount) {
    _tempVol -= amount;
    if (auto* third = source(2)) third->setVolume(_tempVol);
}

void SoundController::playLowFuelBeep() {
    if (auto* beep = lowFuelbeepAS.get()) beep->play();
}

void SoundController::StopLowFuelBeep() {
    if (auto* beep = lowFuelbeepAS.get()) beep->stop();
}

}  // namespace game
