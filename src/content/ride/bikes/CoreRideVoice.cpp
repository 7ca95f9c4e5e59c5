/*
 * Eases two gains towards goals taken from the shared throttle level and bike speed, and writes
 * them to the motor and wind sources each frame. Any state but playerLive, or no control at all,
 * takes the crash branch. passBy is separate: a caller reports a pass and it plays at once.
 */
#include "content/ride/bikes/CoreRideVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundController.h"
#include "game/hud/btnRace.h"
#include "game/ride/playerBIKEControl.h"

#include <algorithm>
#include <cmath>

namespace content {

eng::Ref<CoreRideVoice> CoreRideVoice::live;

void CoreRideVoice::bind(eng::Binder<CoreRideVoice>& b) {
    b.instance("live", &live);
    b.getter("motorGain", [](CoreRideVoice& v) { return v.motorGain(); });
    b.getter("windGain", [](CoreRideVoice& v) { return v.windGain(); });
    b.getter("whooshes", [](CoreRideVoice& v) { return v.whooshes(); });
}

void CoreRideVoice::start() {
    live.reset(this);
}

void CoreRideVoice::onDestroy() {
    // Another voice may have taken the slot since, and it must keep it.
    if (live.get() == this) live.reset();
}

void CoreRideVoice::update() {
    const float dt = host().deltaTime();
    const auto* control = control_.get(gameObject());
    const bool riding = control && control->currentState == game::playerstates::playerLive;
    // Eases over about a tenth of a second, so a step in the throttle does not click.
    const float ease = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (riding) {
        // Keeps the divisor below at 0.01 or more. With a top of 3 and a level of 2, t is 0.5 and
        // the goal 0.45.
        const float top = std::max(game::btnRace::bikeSpeedMax, 1.01f);
        const float t =
            std::clamp((game::btnRace::bikeSpeedValue - 1.0f) / (top - 1.0f), 0.0f, 1.0f);
        const float goal = kMotorIdleGain + (kMotorFullGain - kMotorIdleGain) * t;
        motorGain_ += (goal - motorGain_) * ease;
        const float s = std::clamp(
            std::fabs(game::playerBIKEControl::CurrentBikeSpeed) / kWindFullSpeed, 0.0f, 1.0f);
        // The power of 1.5 keeps the wind low at small speeds: at 40 units/s s is 0.25 and the
        // goal about 0.07, not 0.14.
        windGain_ += (kWindFullGain * s * std::sqrt(s) - windGain_) * ease;
        if (auto* w = wind.get()) w->setPitch(0.7f + 0.6f * s);
    } else {
        // The crashed bike's speed keeps its last value: the wind fades on time instead.
        const float slow = std::clamp(dt * 1.5f, 0.0f, 1.0f);
        motorGain_ += (kMotorCrashGain - motorGain_) * slow;
        windGain_ -= windGain_ * slow;
    }
    if (auto* m = motor.get()) m->setVolume(motorGain_);
    if (auto* w = wind.get()) w->setVolume(windGain_);
}

void CoreRideVoice::passBy(float sideways) {
    const auto* control = getComponent<game::playerBIKEControl>();
    if (!control || control->currentState != game::playerstates::playerLive) return;
    auto* w = whoosh.get();
    if (!w) return;
    // Closer passes are louder: at 3 units near is 0.67 and the volume about 0.78.
    const float near = std::clamp(1.0f - std::fabs(sideways) / kWhooshReach, 0.0f, 1.0f);
    const float s = std::clamp(
        std::fabs(game::playerBIKEControl::CurrentBikeSpeed) / kWindFullSpeed, 0.0f, 1.0f);
    w->setPitch(0.8f + 0.5f * s);
    w->playOneShot(game::SoundController::presetClip("whoosh"), 0.35f + 0.65f * near);
    ++whooshes_;
}

}  // namespace content
