#include "content/Content.h"

#include "content/ride/RideScene.h"
#include "content/sandbox/SandboxScene.h"

namespace content {

void setup(eng::SceneDirector& scenes) {
    // The boot scene stands in for the full start-up flow until that flow is built.
    scenes.add("boot", 0, buildSandboxScene);
    scenes.add("highWayGameplay", 2, buildRideScene);
    scenes.add("sandbox", 100, buildSandboxScene);
}

}  // namespace content
