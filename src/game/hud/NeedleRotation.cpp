/*
 * Sets a dial needle from the bike's shared speed each frame.
 */
#include "game/hud/NeedleRotation.h"

#include "engine/core/GameObject.h"
#include "game/ride/playerBIKEControl.h"

namespace game {

void NeedleRotation::bind(eng::Binder<NeedleRotation>& b) {
    b.value("maxAngle", &NeedleRotation::maxAngle);
    b.value("maxVel", &NeedleRotation::maxVel);
}

void NeedleRotation::update() {
    const int speed = static_cast<int>(playerBIKEControl::CurrentBikeSpeed);
    // At the defaults, speed 500 gives 40 * 500 / 1000 = 20 degrees; a zero maxVel rests the
    // needle at 0.
    const float angle = maxVel != 0.0f ? maxAngle * static_cast<float>(speed) / maxVel : 0.0f;
    transform().setLocalEulerAngles({kDialTilt, 0.0f, angle});
}

}  // namespace game
