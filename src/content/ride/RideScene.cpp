/*
 * Registers the ride classes and then builds the scene's parts in order. The core part comes first
 * because the cameras take the director it puts in the context.
 */
#include "content/ride/RideScene.h"

#include "game/ride/RideClasses.h"

namespace content {

void buildRideScene(eng::SceneBuild& build) {
    game::registerRideClasses();
    eng::FrameHost& host = build.host();
    build.objects([&host] {
        RideSceneContext ctx{host};
        buildRideCore(ctx);
        buildRideWorld(ctx);
        buildRideHud(ctx);
        buildRideCameras(ctx);
        buildRideHeadset(ctx);
    });
}

}  // namespace content
