#include "content/ride/world/WorldSpin.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace content {

void WorldSpin::start() {
    baseRotation_ = transform().localRotation();
    basePosition_ = transform().localPosition();
}

void WorldSpin::update() {
    if (!host().drawsFrames()) return;  // only the look changes
    const float dt = host().deltaTime();
    // The pose is set from the angle turned so far rather than turned a step further each
    // frame: one sine and cosine, and no drift however long the coin lies there.
    angle_ = std::fmod(angle_ + glm::radians(degreesPerSecond) * dt, glm::two_pi<float>());
    transform().setLocalRotation(glm::angleAxis(angle_, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                 baseRotation_);
    if (bobHeight == 0.0f) return;
    phase_ += bobRate * dt;
    transform().setLocalPosition(basePosition_ +
                                 glm::vec3(0.0f, bobHeight * std::sin(phase_), 0.0f));
}

}  // namespace content
