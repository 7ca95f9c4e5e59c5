#include "content/ride/RideScene.h"

namespace content {

void buildRideCore(RideSceneContext& ctx) {
    (void)ctx;
}

}  // namespace content
