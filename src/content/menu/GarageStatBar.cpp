/*
 * Copies the bar object's horizontal scale into its image's fill every lateUpdate, limited to the
 * range 0 to 1.
 */
#include "content/menu/GarageStatBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace content::menu {

void GarageStatBar::lateUpdate() {
    if (auto* image = getComponent<eng::Image>()) {
        image->fillMethod = eng::FillMethod::Horizontal;
        image->fillAmount = std::clamp(transform().localScale().x, 0.0f, 1.0f);
    }
}

}  // namespace content::menu
