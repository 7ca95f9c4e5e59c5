/*
 * Adds no objects and leaves the context as it came.
 */
#include "content/ride/RideScene.h"

namespace content {

void buildRideHud(RideSceneContext& ctx) {
    (void)ctx;
}

}  // namespace content
