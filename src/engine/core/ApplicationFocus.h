#pragma once
// Whether the game's window has the player's attention. The window (or the script's `focus`
// command) reports changes; components that must react (a ride pauses when the player looks
// away) subscribe to `changed`.

#include "engine/core/Event.h"

namespace eng {

class ApplicationFocus {
  public:
    // Raised with false when focus is lost, true when it comes back; only on a change.
    static Event<bool>& changed();
    // The last reported state (true at start).
    static bool focused();
    // Reports the state; raises `changed` when it differs from the last one.
    static void set(bool focused);
};

}  // namespace eng
