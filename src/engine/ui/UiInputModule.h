#pragma once
// One way the player points at or steps through the UI. An EventSystem runs the enabled
// modules on its own object, each frame, in the order they were added.

#include "engine/core/Component.h"

namespace eng {

class EventSystem;
class ControlInput;

class UiInputModule : public Component {
  public:
    // Reads this frame's input and drives the event system.
    virtual void process(EventSystem& events, ControlInput& input) = 0;
};

}  // namespace eng
