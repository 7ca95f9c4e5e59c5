#pragma once
// The garage's showcase bike driving in: from `FirstPosition` it rolls to `parkposition`, then
// on to `LastParkPostion` with its wheels slowed, and its wheels stop close to that last point.
// Every time the bike is shown again it starts over from `FirstPosition`.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace game {

class WheleRotation;

class BikeMove : public eng::Component {
  public:
    // The drive-in speed set before the first frame, units a second.
    static constexpr float kMoveSpeed = 30.0f;
    // Wheel speed on later openings, and on the last stretch, degrees a second.
    static constexpr float kReopenWheelSpeed = 600.0f;
    static constexpr float kParkedWheelSpeed = 60.0f;
    // Within this distance of `LastParkPostion` the wheels stand still.
    static constexpr float kStopDistance = 2.0f;

    // The names scripts use.
    static void bind(eng::Binder<BikeMove>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::GameObject> FirstPosition;    // where the drive-in starts
    eng::Ref<eng::GameObject> parkposition;     // the first stop
    eng::Ref<eng::GameObject> LastParkPostion;  // where it comes to rest
    eng::Ref<eng::GameObject> TargetPosition;   // the point it drives to now
    bool ReadytoMove = true;
    float Distance = 0.0f;   // to TargetPosition, as measured before this frame's move
    float Movespeed = 0.0f;  // units a second
    eng::Ref<eng::GameObject> WheelFront;
    eng::Ref<eng::GameObject> WheelBack;
    eng::Ref<WheleRotation> frontSpinner;
    eng::Ref<WheleRotation> backSpinner;

    // Finds the wheel spinners and aims at `parkposition`.
    void start() override;
    // Ready to drive again.
    void onEnable() override;
    // Back to the start, wheels fast for the next drive-in.
    void onDisable() override;
    // Drives toward the target.
    void update() override;

  private:
    void setWheelSpeed(float speed);
};

}  // namespace game
