/*
 * Switches the referenced stage object on and off with this component, skipping an empty
 * reference.
 */
#include "content/menu/GarageShowcaseLink.h"

namespace content::menu {

void GarageShowcaseLink::onEnable() {
    if (auto* s = showcase.get()) s->setActive(true);
}

void GarageShowcaseLink::onDisable() {
    if (auto* s = showcase.get()) s->setActive(false);
}

}  // namespace content::menu
