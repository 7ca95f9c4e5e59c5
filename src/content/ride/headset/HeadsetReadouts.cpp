/*
 * Walks three lists of source and target pairs, skipping any pair with a missing end.
 */
#include "content/ride/headset/HeadsetReadouts.h"

namespace content {

void HeadsetReadouts::lateUpdate() {
    for (auto& [from, to] : labels) {
        if (from && to) to->text = from->text;
    }
    for (auto& [from, to] : sliders) {
        if (!from || !to) continue;
        to->setRange(from->minValue(), from->maxValue());
        to->setValue(from->value(), false);
    }
    for (auto& [from, to] : shown) {
        // A source under a hidden parent counts as hidden too, so its copy goes.
        if (from && to && to->activeSelf() != from->activeInHierarchy())
            to->setActive(from->activeInHierarchy());
    }
}

}  // namespace content
