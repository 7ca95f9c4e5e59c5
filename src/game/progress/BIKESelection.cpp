/*
 * Defines the selected bike index and exposes it to scripts.
 */
#include "game/progress/BIKESelection.h"

namespace game {

int BIKESelection::BIKEIndex = 0;

void BIKESelection::bind(eng::Binder<BIKESelection>& b) {
    b.value("BIKEIndex", &BIKEIndex);
}

}  // namespace game
