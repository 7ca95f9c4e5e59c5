#pragma once
// Starts the run director once more before its first frame, for rides that open with the tilt
// tutorial (each start adds a set of spawn timers).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GamePlayController;

class TiltTuto : public eng::Component {
  public:
    // Calls OnGameStart on the controller.
    void start() override;

    eng::Ref<GamePlayController> controller;  // the scene's run director
};

}  // namespace game
