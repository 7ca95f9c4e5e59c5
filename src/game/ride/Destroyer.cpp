/*
 * Asks the host to destroy the owning object on the invisibility callback.
 */
#include "game/ride/Destroyer.h"

#include "engine/core/FrameHost.h"

namespace game {

void Destroyer::onBecameInvisible() {
    host().destroy(gameObject());
}

}  // namespace game
