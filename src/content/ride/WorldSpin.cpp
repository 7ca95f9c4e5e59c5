/*
 * Turns the object about the world's vertical axis and adds only the change in bob since the last
 * frame, so movement from other code is kept.
 */
#include "content/ride/WorldSpin.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace content {

void WorldSpin::update() {
    const float dt = host().deltaTime();
    transform().rotate({0.0f, degreesPerSecond * dt, 0.0f}, eng::Space::World);
    if (bobHeight == 0.0f) return;
    phase_ += bobRate * dt;
    const float bob = bobHeight * std::sin(phase_);
    transform().translate({0.0f, bob - lastBob_, 0.0f}, eng::Space::World);
    lastBob_ = bob;
}

}  // namespace content
