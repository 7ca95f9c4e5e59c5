#pragma once
// The boot scene for as long as the start-up flow and the menus are not there: it takes the
// player straight into the ride on its first frame.

#include "engine/core/Component.h"
#include "engine/scenes/SceneDirector.h"

namespace content {

class CoreBootToRide : public eng::Component {
  public:
    // The scene it goes on to.
    static constexpr const char* kRideScene = "highWayGameplay";

    // Asks for the ride scene.
    void start() override;

    // Builds the boot scene: one object carrying this component.
    static void buildScene(eng::SceneBuild& build);
};

}  // namespace content
