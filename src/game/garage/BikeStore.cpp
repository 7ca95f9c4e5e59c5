/*
 * Lets scripts read how many bikes the garage's list holds.
 */
#include "game/garage/BikeStore.h"

namespace game {

void BikeStore::bind(eng::Binder<BikeStore>& b) {
    b.getter("bikeCount", [](BikeStore& s) { return static_cast<int>(s.bikes.size()); });
}

}  // namespace game
