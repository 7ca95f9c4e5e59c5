#include "content/Content.h"

#include "content/ride/CoreBootToRide.h"
#include "content/ride/RideScene.h"
#include "content/sandbox/SandboxScene.h"
#include "engine/core/ClassInfo.h"
#include "game/progress/BIKESelection.h"
#include "game/ride/RideClasses.h"

namespace content {

void setup(eng::SceneDirector& scenes) {
    // Scripts set the selected bike and read the ride's values before any ride scene exists.
    game::registerRideClasses();
    eng::registerClass<game::BIKESelection>();
    // The boot scene goes straight to the ride until the start-up flow and menus are built.
    scenes.add("boot", 0, CoreBootToRide::buildScene);
    scenes.add("highWayGameplay", 2, buildRideScene);
    scenes.add("sandbox", 100, buildSandboxScene);
}

}  // namespace content
