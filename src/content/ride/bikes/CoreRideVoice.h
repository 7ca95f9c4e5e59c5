#pragma once
// The bike's voice beyond the cues the sound controller plays: the motor grows louder with the
// throttle (its pitch is the bike controller's), a wind loop rises in level and pitch with the
// speed, and a vehicle passed close by rushes past with a whoosh. After a crash the motor drops
// to a murmur and the wind dies away. Sound only: nothing here feeds back into the ride.

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace game {
class playerBIKEControl;
}  // namespace game

namespace content {

class CoreRideVoice : public eng::Component {
  public:
    // Motor gain at the idle throttle level and at the bike's top level.
    static constexpr float kMotorIdleGain = 0.28f;
    static constexpr float kMotorFullGain = 0.62f;
    // Motor gain a crashed bike settles to.
    static constexpr float kMotorCrashGain = 0.12f;
    // Speed (units/s) at which the wind is at its loudest and highest.
    static constexpr float kWindFullSpeed = 160.0f;
    static constexpr float kWindFullGain = 0.55f;
    // A vehicle passing within this many units sideways whooshes.
    static constexpr float kWhooshReach = 9.0f;

    // The names scripts use (motorGain, windGain, whooshes).
    static void bind(eng::Binder<CoreRideVoice>& b);

    // The voice of the bike now riding, or null.
    static eng::Ref<CoreRideVoice> live;

    eng::Ref<eng::AudioSource> motor;   // the bike's own motor source
    eng::Ref<eng::AudioSource> wind;    // the wind loop
    eng::Ref<eng::AudioSource> whoosh;  // plays the passes

    // Takes the live slot.
    void start() override;
    // Follows throttle and speed.
    void update() override;
    // Gives up the live slot.
    void onDestroy() override;

    // A vehicle came level with the bike `sideways` units to the side.
    void passBy(float sideways);

    float motorGain() const { return motorGain_; }
    float windGain() const { return windGain_; }
    int whooshes() const { return whooshes_; }

  private:
    eng::ComponentCache<game::playerBIKEControl> control_;  // the bike's, asked each frame
    float motorGain_ = kMotorIdleGain;
    float windGain_ = 0;
    int whooshes_ = 0;
};

}  // namespace content
