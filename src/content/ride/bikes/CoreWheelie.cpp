/*
 * Each late update gives the model's object either the anchor's turn relative to the bike or no
 * turn at all.
 */
#include "content/ride/bikes/CoreWheelie.h"

#include "game/ride/playerBIKEControl.h"

#include <glm/gtc/quaternion.hpp>

namespace content {

void CoreWheelie::lateUpdate() {
    auto* a = anchor.get();
    auto* b = bike.get();
    if (!a || !b) return;
    if (b->currentState != game::playerstates::playerLive) {
        transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    const glm::quat rootTurn = b->transform().rotation();
    // The inverse takes out the bike's own turn, leaving what the anchor adds.
    transform().setLocalRotation(glm::inverse(rootTurn) * a->transform().rotation());
}

}  // namespace content
