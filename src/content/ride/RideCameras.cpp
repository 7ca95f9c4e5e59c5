#include "content/ride/RideScene.h"

namespace content {

void buildRideCameras(RideSceneContext& ctx) {
    (void)ctx;
}

}  // namespace content
