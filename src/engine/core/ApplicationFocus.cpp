/*
 * Keeps one program-wide focus flag, storing a changed value before raising the event so that
 * handlers already read the new state.
 */
#include "engine/core/ApplicationFocus.h"

namespace eng {

namespace {
bool gFocused = true;
}  // namespace

Event<bool>& ApplicationFocus::changed() {
    static Event<bool> event;
    return event;
}

bool ApplicationFocus::focused() {
    return gFocused;
}

void ApplicationFocus::set(bool focused) {
    if (focused == gFocused) return;
    gFocused = focused;
    changed().raise(focused);
}

}  // namespace eng
