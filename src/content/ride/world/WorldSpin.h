#pragma once
// Spins a pickup's or coin's model about the up axis of its parent and lets it bob, so it
// catches the eye. Only looks: the model sits on a child of the object that carries the
// trigger, so nothing the game decides depends on the spin.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace content {

class WorldSpin : public eng::Component {
  public:
    // Notes the pose the spin and the bob start from.
    void start() override;
    // Turns and bobs.
    void update() override;

    float degreesPerSecond = 180.0f;  // spin rate
    float bobHeight = 0.0f;           // up-and-down amplitude, units (0: none)
    float bobRate = 2.0f;             // speed of the bob, radians of its phase a second

  private:
    float angle_ = 0;  // radians turned so far, kept within one turn
    float phase_ = 0;
    glm::quat baseRotation_{1, 0, 0, 0};
    glm::vec3 basePosition_{0.0f};
};

}  // namespace content
