#include "game/ride/coinControl.h"

namespace game {

bool coinControl::isONMagetPower = false;

void coinControl::bind(eng::Binder<coinControl>& b) {
    b.value("isONMagetPower", &isONMagetPower);
}

}  // namespace game
