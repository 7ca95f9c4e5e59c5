#pragma once
// Keeps a particle-like effect moving with no particle system: each child of the object runs
// the same cycle, staggered, drifting from its place and growing or shrinking as it goes, then
// starting over, counted from the effect's first frame. Flames flicker, brake smoke rolls back from
// the tyre. It runs on the scaled clock and draws no random numbers, so seeded runs stay as they
// are.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace content {

class CoreEffectPulse : public eng::Component {
  public:
    float period = 0.3f;         // seconds of one cycle
    glm::vec3 drift{0.0f};       // how far a child moves over one cycle
    glm::vec3 startScale{1.0f};  // a child's scale at the start of its cycle
    glm::vec3 endScale{1.0f};    // and at its end

    // Remembers where each child starts and when the cycle began.
    void start() override;
    // Moves every child to its point of the cycle.
    void update() override;

  private:
    std::vector<glm::vec3> bases_;
    double began_ = 0;
};

}  // namespace content
