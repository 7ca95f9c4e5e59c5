/*
 * Each frame, reads the bike's shared speed once and drives the needle, the digits and the gear
 * text from it.
 */
#include "game/hud/NeedleRotationSpeed.h"

#include "engine/core/GameObject.h"
#include "game/ride/playerBIKEControl.h"

namespace game {

void NeedleRotationSpeed::bind(eng::Binder<NeedleRotationSpeed>& b) {
    b.value("maxAngle", &NeedleRotationSpeed::maxAngle);
    b.value("maxVel", &NeedleRotationSpeed::maxVel);
    b.value("gear", &NeedleRotationSpeed::gear);
}

// 33, 47, 90 and 120 belong to no band, so the gear holds there: at 33 it stays "1" when speeding
// up and "2" when slowing down.
std::string NeedleRotationSpeed::gearFor(int v, const std::string& current) {
    if (v >= 1 && v <= 32) return "1";
    if (v >= 34 && v <= 46) return "2";
    if (v >= 48 && v <= 89) return "3";
    if (v >= 91 && v <= 119) return "4";
    if (v >= 121) return "5";
    return current;
}

void NeedleRotationSpeed::update() {
    const float speed = playerBIKEControl::CurrentBikeSpeed;
    // The needle uses the untruncated speed, so it moves between whole numbers.
    const float angle = maxVel != 0.0f ? speed * maxAngle / maxVel : 0.0f;
    transform().setLocalEulerAngles({kDialTilt, 0.0f, angle});
    const int truncated = static_cast<int>(speed);
    gear = gearFor(truncated, gear);
    if (auto* text = meterDigiSpeed.get()) text->text = std::to_string(truncated);
    if (auto* text = meterDigiGear.get()) text->text = gear;
}

}  // namespace game
