/*
 * Each frame copies the body's vertical velocity into the needle's z angle; without needle or body
 * nothing turns.
 */
#include "game/hud/rigidSpeed.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void rigidSpeed::update() {
    auto* target = needle.get();
    auto* body = getComponent<eng::Rigidbody>();
    if (!target || !body) return;
    target->transform().setEulerAngles({0.0f, 0.0f, body->velocity().y});
}

}  // namespace game
