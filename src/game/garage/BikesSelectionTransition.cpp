/*
 * Registers the two change-over tunables under their own names so scripts can reach them.
 */
#include "game/garage/BikesSelectionTransition.h"

namespace game {

void BikesSelectionTransition::bind(eng::Binder<BikesSelectionTransition>& b) {
    b.value("speedCoefficient", &BikesSelectionTransition::speedCoefficient);
    b.value("maxSpeed", &BikesSelectionTransition::maxSpeed);
}

}  // namespace game
