#pragma once
// Spins a pickup or coin about its vertical axis and lets it bob, so it catches the eye.

#include "engine/core/Component.h"

namespace content {

class WorldSpin : public eng::Component {
  public:
    // Turns and bobs.
    void update() override;

    float degreesPerSecond = 180.0f;  // spin rate
    float bobHeight = 0.0f;           // up-and-down amplitude, units (0: none)
    float bobRate = 2.0f;             // speed of the bob, radians of its phase a second

  private:
    float phase_ = 0;
    float lastBob_ = 0;
};

}  // namespace content
