/*
 * Turns throttle and brake input into two levels, speed and brake, that move a little each frame
 * at rates per second. update() asks the two input helpers first and reads the headset last, so a
 * head movement acts on the levels one frame later. The levels and the held flags are static and
 * shared by all instances, while the idle level and the headset flags belong to one object.
 */
#include "game/hud/btnRace.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeadsetMode.h"

namespace game {

// Starting values for the program run; start() does not reset them. A speed of 1 equals the
// default idle level.
float btnRace::bikeSpeedMax = 7.0f;
float btnRace::bikeSpeedValue = 1.0f;
float btnRace::bikeMovement = 0.0f;
float btnRace::bikeBrakeMax = 5.0f;
float btnRace::bikeBrakeValue = 1.0f;
bool btnRace::throttleHeld = false;
bool btnRace::brakeHeld = false;

namespace {

auto hudLog() {
    return eng::logger("hud");
}

// Degrees in [0, 360) to (-180, 180].
float signedDegrees(float degrees) {
    // Adding 180 before the modulo and taking it off after maps the upper half circle to
    // negatives: 350 gives 530, then 170, then -10, a head tilted up.
    return eng::math::fmodSigned(degrees + 180.0f, 360.0f) - 180.0f;
}

}  // namespace

void btnRace::bind(eng::Binder<btnRace>& b) {
    b.value("bikeSpeedMax", &bikeSpeedMax);
    b.value("bikeSpeedValue", &bikeSpeedValue);
    b.value("bikeMovement", &bikeMovement);
    b.value("bikeBrakeMax", &bikeBrakeMax);
    b.value("bikeBrakeValue", &bikeBrakeValue);
    b.value("throttleHeld", &throttleHeld);
    b.value("brakeHeld", &brakeHeld);
    b.value("bikeSpeedMin", &btnRace::bikeSpeedMin);
    b.value("racePressed", &btnRace::racePressed);
    b.value("brakePressed", &btnRace::brakePressed);
}

void btnRace::start() {
    auto* services = eng::current<eng::Services>();
    if (!services || !services->platform.keepScreenAwake) return;
    try {
        // A platform call that throws a standard exception costs only a warning.
        services->platform.keepScreenAwake();
    } catch (const std::exception& e) {
        hudLog()->warn("keep-screen-awake failed: {}", e.what());
    }
}

// Keys reach the factors through the "Vertical" axis (Up/W, Down/S) and through the held flags
// the HUD sets (its drive buttons and the Space key); the pad is read here.
bool btnRace::throttleInput() const {
    // The flags are tested first, so the on-screen button and the head work even without a
    // ControlInput.
    if (racePressed || throttleHeld) return true;
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return false;
    return input->axis("Vertical") > 0 || input->gamepadButton(kPadThrottle);
}

bool btnRace::brakeInput() const {
    if (brakePressed || brakeHeld) return true;
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return false;
    // The brake has its own pad button: reading the throttle's button 4 here too would brake
    // whenever the player accelerates with the pad.
    return input->axis("Vertical") < 0 || input->gamepadButton(kPadBrake);
}

void btnRace::update() {
    const float dt = host().deltaTime();
    using eng::math::moveTowards;

    // With the default limits a held throttle takes about 3.6 s from 1 to 7 (6 / 1.65), while
    // easing back to idle takes 120 s (6 / 0.05).
    if (throttleInput()) {
        bikeSpeedValue = moveTowards(bikeSpeedValue, bikeSpeedMax, kThrottleRate * dt);
    } else {
        bikeSpeedValue = moveTowards(bikeSpeedValue, bikeSpeedMin, kIdleRate * dt);
    }

    if (brakeInput()) {
        bikeBrakeValue = moveTowards(bikeBrakeValue, bikeBrakeMax, kBrakeRate * dt);
        // Comes after the throttle step and outweighs it when both are held: +1.65 and -2.0 per
        // second leave a net loss of 0.35.
        bikeSpeedValue = moveTowards(bikeSpeedValue, bikeSpeedMin, kBrakeRate * dt);
    } else {
        bikeBrakeValue = moveTowards(bikeBrakeValue, 1.0f, kBrakeReleaseRate * dt);
    }

    if (headsetModeOn()) headsetPitch();
}

void btnRace::headsetPitch() {
    // Yaw and pitch in [0, 360): from the headset camera, or from the input's head pose when the
    // scene gives no camera.
    float yaw = 0;
    float pitch = 0;
    if (auto* camera = VRCamera.get()) {
        const glm::vec3 e = camera->transform().eulerAngles();
        yaw = e.y;
        pitch = e.x;
    } else if (auto* input = eng::current<eng::ControlInput>()) {
        const eng::HeadPose head = input->headPose();
        yaw = eng::math::repeat(head.yaw, 360.0f);
        pitch = eng::math::repeat(head.pitch, 360.0f);
    } else {
        return;
    }
    // Keeps bikeMovement under 360 even if the angle arrives as a full turn.
    if (yaw >= 360.0f) yaw = 0.0f;
    bikeMovement = yaw;
    pitch = signedDegrees(pitch);
    if (pitch > kHeadThrottlePitch) {
        racePressed = true;
        brakePressed = false;
    } else if (pitch < kHeadBrakePitch) {
        racePressed = false;
        brakePressed = true;
    } else {
        // From -0.1 to 0.07 degrees the head counts as level; both flags are cleared, so the last
        // head command does not linger.
        racePressed = false;
        brakePressed = false;
    }
}

void btnRace::Speedlongpress(bool pressed) {
    if (pressed) hudLog()->info("Race Btn Pressed");
}

void btnRace::SpeedlongpressUp(bool pressed) {
    if (pressed) hudLog()->info("Race Btn Released");
}

void btnRace::brakelongpress(bool pressed) {
    (void)pressed;
}

void btnRace::brakelongpressUp(bool pressed) {
    (void)pressed;
}

}  // namespace game
