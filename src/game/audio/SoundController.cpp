/*
 * Plays a scene's sound cues and can build the whole set of sources they need. The one-shot cues
 * go through swithAudioSources, which picks one of three shared sources, while the brake cue is
 * tied to the third so that reduceVol can fade it. The beep, boost and background have their own
 * looping sources, wired up in create. start publishes the controller in Static, through which
 * other code and scripts reach it.
 */
#include "game/audio/SoundController.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace game {

namespace {
auto audioLog() {
    return eng::logger("audio");
}
}  // namespace

eng::Ref<SoundController> SoundController::Static;
// Static, so the value is shared by all controllers and carries over from one scene's controller
// to the next.
float SoundController::_tempVol = 1.0f;

void SoundController::bind(eng::Binder<SoundController>& b) {
    b.instance("Static", &Static);
    b.value("_tempVol", &_tempVol);
    b.method("PlayClickSound", &SoundController::PlayClickSound);
    b.method("PlayBIKECrashSound", &SoundController::PlayBIKECrashSound);
    b.method("PlayGameOver", &SoundController::PlayGameOver);
    b.method("playCoinHit", &SoundController::playCoinHit);
    b.method("PlayPowerPickUp", &SoundController::PlayPowerPickUp);
    b.method("PlayDynamiteSound", &SoundController::PlayDynamiteSound);
    b.method("PlayGasPickup", &SoundController::PlayGasPickup);
    b.method("playBrakeSound", &SoundController::playBrakeSound);
    b.method("reduceVol", &SoundController::reduceVol);
    b.method("playLowFuelBeep", &SoundController::playLowFuelBeep);
    b.method("StopLowFuelBeep", &SoundController::StopLowFuelBeep);
    b.method("PlaySlider", &SoundController::PlaySlider);
}

void SoundController::start() {
    // A later controller's start replaces the earlier one here, so the last one started is the one
    // published.
    Static.reset(this);
    if (host().sceneIndex() == 0) {
        if (auto* bg = BgSoundsObj.get()) bg->setActive(false);
    }
}

// Gives null for an index out of range as well as for an empty reference, so callers must test the
// result. The log counts from 1: index 2 is reported as source 3.
eng::AudioSource* SoundController::source(std::size_t index) const {
    if (index < audioSources.size() && audioSources[index]) return audioSources[index].get();
    audioLog()->error("sound controller: one-shot source {} is missing", index + 1);
    return nullptr;
}

void SoundController::swithAudioSources(const eng::AudioClipPtr& clip) {
    auto* first = source(0);
    auto* second = source(1);
    // Both of the first two sources are needed to make the choice, so the cue is dropped if either
    // is missing.
    if (!first || !second) return;
    eng::AudioSource* target = first;
    // Whether the chosen source is busy is not checked further: with the first and second both
    // playing, the cue still goes to the second. The third is used when the second plays and the
    // first is free.
    if (first->isPlaying()) {
        target = second;
    } else if (second->isPlaying()) {
        target = source(2);
    }
    if (!clip) {
        audioLog()->warn("sound controller: a cue without a clip");
        return;
    }
    if (target) target->playOneShot(clip);
}

// This cue and the ones below that use swithAudioSources differ only in their clip field; an empty
// field logs a warning and plays nothing.
void SoundController::PlayClickSound() {
    swithAudioSources(clickSound);
}

void SoundController::PlayBIKECrashSound() {
    swithAudioSources(BIKECrashSound);
}

void SoundController::PlayGameOver() {
    swithAudioSources(gameOver);
}

void SoundController::playCoinHit() {
    swithAudioSources(coinHitSound);
}

void SoundController::PlayPowerPickUp() {
    swithAudioSources(pickUpSound);
}

void SoundController::PlayDynamiteSound() {
    swithAudioSources(dynamiteSound);
}

void SoundController::PlayGasPickup() {
    swithAudioSources(gasPickup);
}

void SoundController::playBrakeSound() {
    // Stays on the third source because reduceVol sets the volume there. A missing brake clip is
    // passed over without a log line.
    if (auto* third = source(2); third && BrakeSound) third->playOneShot(BrakeSound);
}

void SoundController::reduceVol(float amount) {
    // The running value is not clamped here: with an amount of 0.25, four calls take it from 1 to
    // 0 and a fifth to -0.25. It must be set back to 1 before the next fade.
    _tempVol -= amount;
    // The source clamps to 0..1: from the 20th braking frame on the brake is silent.
    if (auto* third = source(2)) third->setVolume(_tempVol);
}

void SoundController::playLowFuelBeep() {
    if (auto* beep = lowFuelbeepAS.get()) beep->play();
}

void SoundController::StopLowFuelBeep() {
    if (auto* beep = lowFuelbeepAS.get()) beep->stop();
}

void SoundController::PlaySlider() {}

eng::AudioClipPtr SoundController::presetClip(std::string_view name) {
    // The bank keeps one copy a process (the music is 8 s): every scene shares it.
    return eng::SoundBank::clip(name);
}

// Clips already set in the scene are kept, so a second call changes nothing that the first one
// filled.
void SoundController::useSynthesisedSounds() {
    // Pairs the address of each clip field with its preset name, so the loop can write to the
    // field directly. A new cue field needs an entry here to get a synthesised sound.
    const std::pair<eng::AudioClipPtr*, const char*> cues[] = {
        {&clickSound, "click"},        {&BIKECrashSound, "crash"}, {&BrakeSound, "brake"},
        {&gameOver, "gameOver"},       {&coinHitSound, "coin"},    {&pickUpSound, "pickup"},
        {&dynamiteSound, "explosion"}, {&gasPickup, "fuel"},
    };
    for (auto& [field, name] : cues) {
        if (!*field) *field = presetClip(name);
    }
}

SoundController& SoundController::create(eng::FrameHost& host, eng::GameObject* parent,
                                         std::string_view background) {
    auto& object = host.createObject("SoundController", parent);
    auto& sound = object.addComponent<SoundController>();
    // The order matters, since the sources are addressed by index: the third one made becomes the
    // brake's source.
    for (int i = 0; i < 3; ++i) {
        auto& o = host.createObject("OneShot" + std::to_string(i + 1), &object);
        sound.audioSources.emplace_back(&o.addComponent<eng::AudioSource>());
    }
    sound.useSynthesisedSounds();

    auto& beep = host.createObject("LowFuelBeep", &object).addComponent<eng::AudioSource>();
    beep.setClip(presetClip("lowFuelBeep"));
    // Looping, so once started the beep repeats until StopLowFuelBeep.
    beep.setLoop(true);
    sound.lowFuelbeepAS = &beep;

    // The bike enables the boost while nitrous burns; enabling starts the loop.
    auto& boost = host.createObject("Boost", &object).addComponent<eng::AudioSource>();
    boost.setClip(presetClip("boost"));
    boost.setLoop(true);
    boost.playOnAwake = true;
    boost.setEnabled(false);
    sound.boostAudioControl = &boost;

    auto& bgObject = host.createObject("BgSoundsObj", &object);
    auto& bg = bgObject.addComponent<eng::AudioSource>();
    bg.setClip(presetClip(background));
    bg.setLoop(true);
    bg.setVolume(0.5f);
    bg.playOnAwake = true;
    // Keeps the object rather than its source, because start switches the whole object off in
    // scene 0.
    sound.BgSoundsObj = &bgObject;
    return sound;
}

}  // namespace game
