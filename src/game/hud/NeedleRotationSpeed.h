#pragma once
// The bike's speedometer: a needle that follows the speed, and 3D text with the truncated speed
// and the gear that speed band belongs to.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextMesh3D.h"

#include <string>

namespace game {

class NeedleRotationSpeed : public eng::Component {
  public:
    // Tilt that lays the needle onto the bike model's dial.
    static constexpr float kDialTilt = -132.0f;

    // The names scripts use.
    static void bind(eng::Binder<NeedleRotationSpeed>& b);
    // Turns the needle and writes speed and gear.
    void update() override;

    // The gear of a truncated speed, or `current` for the speeds between the bands (and 0 or
    // below).
    static std::string gearFor(int speed, const std::string& current);

    float maxAngle = 40.0f;                    // deflection at maxVel, degrees
    float maxVel = 40.0f;                      // speed of full deflection
    eng::Ref<eng::TextMesh3D> meterDigiSpeed;  // the digital speed
    eng::Ref<eng::TextMesh3D> meterDigiGear;   // the gear
    std::string gear;                          // the current gear text
};

}  // namespace game
