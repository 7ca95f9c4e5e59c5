#pragma once
// A dial needle on the bike that follows the truncated speed: maxAngle degrees at maxVel.

#include "engine/core/Component.h"

namespace game {

class NeedleRotation : public eng::Component {
  public:
    // Tilt that lays the needle onto the bike model's dial.
    static constexpr float kDialTilt = -132.0f;

    // The names scripts use.
    static void bind(eng::Binder<NeedleRotation>& b);
    // Turns the needle.
    void update() override;

    float maxAngle = 40.0f;  // deflection at maxVel, degrees
    float maxVel = 1000.0f;  // speed of full deflection
};

}  // namespace game
