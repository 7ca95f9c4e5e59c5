/*
 * Compares before writing, so setEnabled runs only when canvas and normalUI disagree.
 */
#include "content/ride/headset/HudCanvasSwitch.h"

namespace content {

void HudCanvasSwitch::lateUpdate() {
    auto* c = hudCanvas.get();
    auto* o = normalUI.get();
    if (c && o && c->enabled() != o->activeSelf()) c->setEnabled(o->activeSelf());
}

}  // namespace content
