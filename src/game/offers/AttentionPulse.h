#pragma once
// A gentle size pulse that draws the eye to a UI button (the rewarded-video button). It scales
// the element's rectangle about its pivot and puts the scale back when disabled.

#include "engine/core/Component.h"

namespace game {

class AttentionPulse : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<AttentionPulse>& b);

    float period = 1.2f;      // seconds per beat
    float amplitude = 0.06f;  // share of the size added at the peak

    // Scales the rectangle on real time (the menu may run with time stopped).
    void update() override;
    // Back to full size.
    void onDisable() override;

  private:
    double phase_ = 0.0;
};

}  // namespace game
