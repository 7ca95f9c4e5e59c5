/*
 * Routes clicks and submits into press(), which, while the button is interactable, counts them and
 * runs the onClick listeners under the host's guard.
 */
#include "engine/ui/Button.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

void Button::press() {
    if (!isInteractable()) return;
    ++clicks_;
    logger("ui")->debug("button '{}' clicked", gameObject().name());
    host().guarded(*this, "onClick", [&] { onClick.invoke(); });
}

void Button::pointerClick(const PointerEvent& e) {
    (void)e;
    press();
}

void Button::submit() {
    press();
}

}  // namespace eng
