/*
 * Each late update, places its object at the target's X and Z plus an offset, and leaves it where
 * it is once the run has ended or the target is missing.
 */
#include "game/ride/skyFollow.h"

#include "game/ride/GamePlayController.h"

#include <string>

namespace game {

void skyFollow::bind(eng::Binder<skyFollow>& b) {
    b.value("offset", &skyFollow::offset);
    b.getter("targetTrans",
             [](skyFollow& s) { return s.targetTrans ? s.targetTrans->name() : std::string(); });
}

void skyFollow::lateUpdate() {
    if (GamePlayController::isGameEnded) return;
    auto* target = targetTrans.get();
    if (!target) return;
    const glm::vec3 t = target->transform().position();
    // Y ignores the target's height: with the target at Y 3 and offset.y 50, the result is 50.
    transform().setPosition({t.x + offset.x, offset.y, t.z + offset.z});
}

}  // namespace game
