#pragma once
// The boot scene for as long as the start-up flow and the menus are not there: it takes the
// player straight into the ride on its first frame.

#include "engine/core/Component.h"
#include "engine/scenes/SceneDirector.h"

#include <string>

namespace content {

class CoreBootToRide : public eng::Component {
  public:
    // The scene it goes on to.
    static constexpr const char* kRideScene = "highWayGameplay";

    // The scene to go on to (the ride unless the scene says otherwise).
    std::string next = kRideScene;

    // Asks for the next scene.
    void start() override;

    // Builds the boot scene: one object carrying this component, going on to `next`.
    static void buildSceneTo(eng::SceneBuild& build, std::string next);
    static void buildScene(eng::SceneBuild& build) { buildSceneTo(build, kRideScene); }
};

}  // namespace content
