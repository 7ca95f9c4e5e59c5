#pragma once
// The rider's bike. Every frame it turns the throttle level, the brake divisor and the steering
// source into the bike's velocity, keeps the bike between the road's lateral limits, leans the
// body into the steering, spins the wheels and sets the motor pitch; it shows the nitrous and
// brake effects. A traffic vehicle (or the heaviest dynamite) crashes it, and a crashed bike
// plays its fall-down sequence. It owns the ride state that the rest of the ride reads.

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Event.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progress/BikeConfiguration.h"
#include "game/ride/playerstates.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace eng {
class AudioSource;
class Rigidbody;
}  // namespace eng

namespace game {

class playerBIKEControl : public eng::Component {
  public:
    // Lean of the body per unit of steering and unit of `tilt`, degrees.
    static constexpr float kLeanDegrees = -8.0f;
    // Fraction of the way the rear anchor turns toward its target each frame.
    static constexpr float kAnchorEase = 0.04f;
    // Steering readings within this distance of 0 are not eased.
    static constexpr float kSteerDeadBand = 0.02f;
    // Time scale while the crash plays.
    static constexpr float kCrashTimeScale = 0.5f;
    // Motor pitch after a crash.
    static constexpr float kCrashPitch = 0.5f;

    // The names scripts, timers and tweens use.
    static void bind(eng::Binder<playerBIKEControl>& b);

    // Fills the tank.
    void awake() override;
    // Picks the fall side, doubles the lean factor and finds the effect objects.
    void onEnable() override;
    // Reads the steering scheme and maps the selected bike's stats.
    void start() override;
    // The live frame (LiveUpdate, then the drive step) or the fall-down step.
    void update() override;
    // A traffic vehicle crashes the bike.
    void onCollisionEnter(eng::Collision& contact) override;
    // A pickup or hazard touched: coin, magnet, instant nitrous, dynamite or fuel can.
    void onTriggerEnter(eng::Collider& other) override;

    // ---- class-wide ride state; kept across scene loads ----
    static float CurrentBikeSpeed;             // forward speed when the last drive step began
    static float bikeFuel;                     // fuel level; 100 when a bike is made, no clamp
    static float isDoubleSpeed;                // speed multiplier: 1, or 1.4 while nitrous burns
    static glm::vec3 thisPosition;             // the bike's position at the last drive step
    static eng::Event<> gameEnded;             // the bike crashed
    static eng::Event<> switchOnMagnetPower;   // a magnet was taken
    static eng::Event<> switchOFFMagnetPower;  // magnet power ended

    // ---- set on the bike template ----
    float turnSpeed = 0;                               // velocity scale (from the handling stat)
    float bikeSpeedMax = 0;                            // top throttle level (from the speed stat)
    float tilt = 0;                                    // lean factor; doubled at each activation
    std::vector<float> limits;                         // [smallest X, largest X]
    eng::Ref<eng::GameObject> carBody;                 // the body that leans
    std::vector<eng::Ref<eng::GameObject>> wheelObjs;  // wheels spun every frame
    float wheelSpeed = 0;                              // wheel spin, degrees a second
    int currentGear = 0;                               // gear number, read by the gauges
    float magnetPowerTime = 3.0f;                      // base magnet duration, seconds
    eng::Ref<eng::GameObject> thisTrans;               // the bike's root
    eng::Ref<eng::GameObject> particleParent;          // nitrous effect ("Effect"), may be absent
    eng::Ref<eng::GameObject> smokeTrail;              // brake smoke ("Smoke Trail")
    eng::Template explosionParticle;                   // explosion for dynamite
    eng::Ref<eng::GameObject> backAnchor;              // rear pivot carrying the visible bike
    bool isbikefalldown = true;                        // a fall-down step is pending
    glm::quat Back_RotationTarget{1, 0, 0, 0};         // rear-anchor pose under nitrous
    int ControlType = 0;                               // 1 tilt/head, 2 axis, else none
    glm::quat back_currentRotation{1, 0, 0, 0};        // current rear-anchor target
    float brakeMax = 0;                                // largest brake divisor (brake stat)
    playerstates currentState = playerstates::playerLive;
    std::unique_ptr<BikeConfiguration> bikeConfig;  // catalogue access, made at the first frame
    float rotateDir = 1;                            // side the bike falls to: -1 or +1
    bool isUsingNitrous = false;                    // the nitrous effects are on

    // Maps the selected bike's stats to the top level, brake divisor and velocity scale and
    // hands the first two to the drive buttons.
    void SetBikeConfiguration();
    // Rear-anchor easing and nitrous effects.
    void LiveUpdate();
    // The drive step (runs every frame, after LiveUpdate).
    void playerIFixedUpdate();
    // Switches the nitrous effects on.
    void showNitrousParticle();
    // Switches the nitrous effects off.
    void hideNitrousParticle();
    // Second stage of the crash under nitrous: brings the somersaulting bike down.
    void bringBikeToGround();
    // The crash without a vehicle (the heaviest dynamite).
    void BikeCrashScnarionDynamite();
    // Magnet power ends (timer "EndMagnetPower"; each magnet schedules its own).
    void EndMagnetPower();
    // The same as EndMagnetPower, for controls.
    void switchoffmagnet();

    // Nitrous reserve an instant-nitrous pickup adds.
    static constexpr float kInstantNitrous = 30.0f;
    // Fuel a fuel can adds.
    static constexpr float kFuelCan = 10.0f;

    // Top throttle level for speed stat s; `current` when s is above 1.
    static float speedLevelFor(float s, float current);
    // Largest brake divisor for brake stat b; `current` when b is above 1.
    static float brakeDivisorFor(float b, float current);
    // Velocity scale for handling stat h; `current` when h is above 1.
    static float turnSpeedFor(float h, float current);

  private:
    // The body and the engine sound, asked for every frame.
    eng::ComponentCache<eng::Rigidbody> bodyCache_;
    eng::ComponentCache<eng::AudioSource> motorCache_;

    float steering(float dt) const;
    void crashCommon();
    void shakeCamera();
    void fallDownStep();
    void explodeAt(const eng::GameObject& hazard);
};

}  // namespace game
