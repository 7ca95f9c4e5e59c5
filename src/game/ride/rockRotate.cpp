/*
 * Draws a random whole number once at start, turns the object ten degrees about Y per unit, then
 * destroys itself.
 */
#include "game/ride/rockRotate.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

namespace game {

void rockRotate::start() {
    const int n = host().random().range(0, 35);
    transform().rotate({0.0f, 10.0f * static_cast<float>(n), 0.0f});
    // Passes the component, not its game object, so the turned prop stays.
    host().destroy(*this);
}

}  // namespace game
