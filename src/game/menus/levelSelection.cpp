#include "game/menus/levelSelection.h"

namespace game {

int levelSelection::trafficMode = 0;

void levelSelection::bind(eng::Binder<levelSelection>& b) {
    b.value("trafficMode", &trafficMode);
}

}  // namespace game
