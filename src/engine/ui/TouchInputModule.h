#pragma once
// Fingers: each touch presses, drags and releases on its own. When a pointer module is also
// running, the pointer's own touch (the mouse's, or the finger driving the pointer) is left to it,
// so a click counts once.

#include "engine/ui/UiInputModule.h"

namespace eng {

class TouchInputModule : public UiInputModule {
  public:
    // Reports each touch as its own pointer.
    void process(EventSystem& events, ControlInput& input) override;
};

}  // namespace eng
