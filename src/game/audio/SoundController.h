#pragma once
// The sound cue player of a scene. Short cues share three one-shot sources picked by a fixed
// rule so that a new cue rarely lands on a busy one; the low-fuel beep and the nitrous boost have
// sources of their own, the brake cue fades while the brake is held, and the background sounds
// are an object that is only ever switched off. The motor is the bike's own source, not here.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

namespace eng {
class FrameHost;
class GameObject;
}  // namespace eng

namespace game {

class SoundController : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<SoundController>& b);

    // Publishes this controller; in the scene of index 0 switches the background sounds off.
    void start() override;

    // The live controller of the current scene; set before its first frame.
    static eng::Ref<SoundController> Static;
    // Running volume of the brake cue's source; back to 1 in every frame without braking.
    static float _tempVol;

    // ---- set in the scene ----
    std::vector<eng::Ref<eng::AudioSource>> audioSources;  // the three one-shot sources
    eng::AudioClipPtr clickSound;                          // button and touch clicks
    eng::AudioClipPtr BIKECrashSound;                      // crash into traffic or dynamite
    eng::AudioClipPtr BrakeSound;                          // brake
    eng::AudioClipPtr gameOver;                            // end of run
    eng::AudioClipPtr coinHitSound;                        // coin collected; tally count step
    eng::AudioClipPtr pickUpSound;                         // power-up collected; tally start
    eng::AudioClipPtr dynamiteSound;                       // dynamite hit
    eng::AudioClipPtr gasPickup;                           // fuel can collected
    eng::Ref<eng::AudioSource> lowFuelbeepAS;              // low-fuel beep, played as a whole
    eng::Ref<eng::AudioSource> boostAudioControl;          // nitrous boost, enabled while it burns
    eng::Ref<eng::GameObject> BgSoundsObj;                 // background sounds; only switched off

    // Plays `clip` once on a one-shot source: the second if the first is busy, else the third
    // if the second is busy, else the first.
    void swithAudioSources(const eng::AudioClipPtr& clip);
    // Button and touch click.
    void PlayClickSound();
    // Crash.
    void PlayBIKECrashSound();
    // End of run.
    void PlayGameOver();
    // Coin collected.
    void playCoinHit();
    // Power-up collected.
    void PlayPowerPickUp();
    // Dynamite hit.
    void PlayDynamiteSound();
    // Fuel can collected.
    void PlayGasPickup();
    // Plays the brake cue once on the third source.
    void playBrakeSound();
    // Fades the brake cue: `_tempVol` drops by `amount` and becomes the third source's volume.
    void reduceVol(float amount);
    // Starts the low-fuel beep.
    void playLowFuelBeep();
    // Stops the low-fuel beep.
    void StopLowFuelBeep();
    // Kept for the sliders that call it; plays nothing.
    void PlaySlider();

    // Fills every clip field still empty with the game's synthesised sound of that cue.
    void useSynthesisedSounds();

    // The synthesised preset `name`, one clip a process shared by all (rendered when first
    // played, or earlier on the sound bank's worker); null (and a log line) for an unknown name.
    static eng::AudioClipPtr presetClip(std::string_view name);

    // Builds a complete sound controller object "SoundController" under `parent`: three one-shot
    // sources "OneShot1".."OneShot3", the looping "LowFuelBeep", the looping "Boost" (disabled
    // until nitrous burns), the background "BgSoundsObj" (wind and road loop, or `background`
    // when given) and every cue clip synthesised.
    static SoundController& create(eng::FrameHost& host, eng::GameObject* parent = nullptr,
                                   std::string_view background = "ambience");

  private:
    eng::AudioSource* source(std::size_t index) const;
};

}  // namespace game
