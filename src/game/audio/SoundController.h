#pragma once
// The sound cue player of a scene. For now it holds the cues and sources the ride uses: the
// rotating one-shot sources, the brake fade, the low-fuel beep and the nitrous boost source. The
// full controller adds the remaining cues (click, coin, pickup, dynamite, fuel), their wrappers
// and the background-sound object.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class SoundController : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<SoundController>& b);

    // Publishes this controller.
    void start() override;

    // The live controller of the current scene; set before its first frame.
    static eng::Ref<SoundController> Static;
    // Running volume of the brake cue's source; back to 1 in every frame without braking.
    static float _tempVol;

    // ---- set in the scene ----
    std::vector<eng::Ref<eng::AudioSource>> audioSources;  // the three one-shot sources
    eng::AudioClipPtr BIKECrashSound;                      // crash into traffic or dynamite
    eng::AudioClipPtr BrakeSound;                          // brake
    eng::AudioClipPtr gameOver;                            // end of run
    eng::Ref<eng::AudioSource> lowFuelbeepAS;              // low-fuel beep, played as a whole
    eng::Ref<eng::AudioSource> boostAudioControl;          // nitrous boost, enabled while it burns

    // Plays `clip` once on a one-shot source: the second if the first is busy, else the third
    // if the second is busy, else the first.
    void swithAudioSources(const eng::AudioClipPtr& clip);
    // Plays the brake cue once on the third source.
    void playBrakeSound();
    // Fades the brake cue: `_tempVol` drops by `amount` and becomes the third source's volume.
    void reduceVol(float amount);
    // Starts the low-fuel beep.
    void playLowFuelBeep();
    // Stops the low-fuel beep.
    void StopLowFuelBeep();

  private:
    eng::AudioSource* source(std::size_t index) const;
};

}  // namespace game
