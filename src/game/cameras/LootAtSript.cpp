/*
 * Aims its object at each active bike in turn; with none active it keeps its heading.
 */
#include "game/cameras/LootAtSript.h"

#include "engine/core/GameObject.h"

namespace game {

void LootAtSript::update() {
    for (auto& ref : Bike) {
        auto* bike = ref.get();
        if (bike && bike->activeInHierarchy()) transform().lookAt(bike->transform().position());
    }
}

}  // namespace game
