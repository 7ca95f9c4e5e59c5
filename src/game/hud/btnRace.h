#pragma once
// The drive-factor integrator of the ride HUD: every frame it moves the throttle level toward
// the bike's top level while the throttle is held (and slowly back to idle otherwise), and the
// brake divisor toward the bike's largest one while the brake is held. The bike turns both into
// its forward speed. In headset mode the head's yaw steers and its pitch throttles and brakes.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/GamepadSet.h"

namespace game {

class btnRace : public eng::Component {
  public:
    // Throttle rate toward the top level while held, per second.
    static constexpr float kThrottleRate = 1.65f;
    // Return rate of the throttle toward idle while released, per second.
    static constexpr float kIdleRate = 0.05f;
    // Rate of the brake divisor toward its largest value, and of the throttle toward idle, while
    // the brake is held, per second.
    static constexpr float kBrakeRate = 2.0f;
    // Return rate of the brake divisor toward 1 once released, per second.
    static constexpr float kBrakeReleaseRate = 10.0f;
    // Head pitch (degrees, down positive) above which the headset throttles.
    static constexpr float kHeadThrottlePitch = 0.07f;
    // Head pitch below which the headset brakes.
    static constexpr float kHeadBrakePitch = -0.1f;

    // Pad button that throttles (left shoulder).
    static constexpr int kPadThrottle = eng::kPadLeftShoulder;
    // Pad button that brakes (right shoulder), apart from the throttle's.
    static constexpr int kPadBrake = eng::kPadRightShoulder;

    // The names scripts use.
    static void bind(eng::Binder<btnRace>& b);

    // Keeps the display awake for the ride.
    void start() override;
    // The drive-factor integrator.
    void update() override;

    // ---- class-wide drive factors, read by the bike; kept across scene loads ----
    static float bikeSpeedMax;    // throttle target: the bike's top level (set at ride start)
    static float bikeSpeedValue;  // current throttle level
    static float bikeMovement;    // headset mode: head yaw in degrees, 0 to under 360
    static float bikeBrakeMax;    // brake target: the bike's largest divisor (set at ride start)
    static float bikeBrakeValue;  // current brake divisor (1 = no braking)

    // ---- class-wide held flags, set by the HUD every frame ----
    static bool throttleHeld;  // the on-screen throttle is pressed
    static bool brakeHeld;     // the on-screen brake or the Space key is held

    // ---- fields ----
    float bikeSpeedMin = 1.0f;           // the throttle's idle level
    bool racePressed = false;            // headset: the head looks down far enough
    bool brakePressed = false;           // headset: the head looks up far enough
    eng::Ref<eng::GameObject> VRCamera;  // the headset camera (set in the scene)

    // Logs the on-screen throttle's press; changes no factor.
    void Speedlongpress(bool pressed);
    // Logs the on-screen throttle's release; changes no factor.
    void SpeedlongpressUp(bool pressed);
    // The on-screen brake's press hook; does nothing.
    void brakelongpress(bool pressed);
    // The on-screen brake's release hook; does nothing.
    void brakelongpressUp(bool pressed);

  private:
    bool throttleInput() const;
    bool brakeInput() const;
    void headsetPitch();
};

}  // namespace game
