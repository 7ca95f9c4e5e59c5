#include "content/ride/CoreBootToRide.h"

#include "engine/core/Log.h"

namespace content {

void CoreBootToRide::start() {
    auto* scenes = eng::SceneDirector::current();
    if (!scenes || !scenes->load(kRideScene))
        eng::logger("content")->error("boot: cannot load '{}'", kRideScene);
}

void CoreBootToRide::buildScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    build.objects([&host] { host.createObject("Boot").addComponent<CoreBootToRide>(); });
}

}  // namespace content
