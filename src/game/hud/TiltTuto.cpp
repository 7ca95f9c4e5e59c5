/*
 * Passes its own start on to the linked run director, or logs a warning when none is set.
 */
#include "game/hud/TiltTuto.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ride/GamePlayController.h"

namespace game {

void TiltTuto::start() {
    if (auto* director = controller.get()) {
        director->OnGameStart();
    } else {
        eng::logger("hud")->warn("tilt tutorial: no run director to start");
    }
}

}  // namespace game
