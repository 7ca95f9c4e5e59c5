#pragma once
// Keyboard and gamepad: arrows, d-pad and left stick move the selection between widgets;
// Enter, Space and pad A press the selected one; Escape and pad B raise the cancel event.

#include "engine/ui/UiInputModule.h"

namespace eng {

class NavigationInputModule : public UiInputModule {
  public:
    float repeatDelay = 0.5f;     // seconds a held direction waits before repeating
    float repeatRate = 0.12f;     // seconds between repeats
    float stickThreshold = 0.5f;  // stick deflection that counts as a direction

    // Moves, repeats, submits and cancels.
    void process(EventSystem& events, ControlInput& input) override;

  private:
    int heldDirection_ = -1;
    float heldTime_ = 0.0f;
    float nextRepeat_ = 0.0f;
};

}  // namespace eng
