#pragma once
// On a traffic vehicle: the moment it comes level with the riding bike, close enough to the
// side, the bike's voice whooshes. Sound only.

#include "engine/core/Component.h"

namespace content {

class WorldPassWhoosh : public eng::Component {
  public:
    // The names scripts use (none).
    static void bind(eng::Binder<WorldPassWhoosh>& b) { (void)b; }

    // Watches which side of the bike the vehicle is on along the road.
    void update() override;

  private:
    int side_ = 0;  // -1 behind the bike, +1 ahead, 0 not yet seen
};

}  // namespace content
