/*
 * Spins a wheel at a script-visible speed.
 */
#include "game/garage/WheleRotation.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

namespace game {

void WheleRotation::bind(eng::Binder<WheleRotation>& b) {
    b.value("Roatespeed", &WheleRotation::Roatespeed);
}

void WheleRotation::start() {
    Roatespeed = kStartSpeed;
}

void WheleRotation::update() {
    // Scaled by frame time: 400 degrees a second over 0.02 s turns 8 degrees.
    transform().rotate({Roatespeed * host().deltaTime(), 0.0f, 0.0f});
}

}  // namespace game
