/*
 * Asks the current scene director for the next scene when the boot object starts, and logs an
 * error if there is no director or the load fails.
 */
#include "content/ride/CoreBootToRide.h"

#include "engine/core/Log.h"

namespace content {

void CoreBootToRide::start() {
    auto* scenes = eng::SceneDirector::current();
    if (!scenes || !scenes->load(next))
        eng::logger("content")->error("boot: cannot load '{}'", next);
}

void CoreBootToRide::buildSceneTo(eng::SceneBuild& build, std::string next) {
    eng::FrameHost& host = build.host();
    build.objects(
        [&host, next] { host.createObject("Boot").addComponent<CoreBootToRide>().next = next; });
}

}  // namespace content
