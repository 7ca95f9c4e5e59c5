/*
 * Finds the layout rectangle by component lookup at every call, uncached.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

#include "engine/ui/UiRect.h"

namespace eng {

UiRect* Graphic::rect() const {
    return getComponent<UiRect>();
}

}  // namespace eng
