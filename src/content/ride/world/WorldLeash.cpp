#include "content/ride/world/WorldLeash.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/playerBIKEControl.h"

namespace content {

void WorldLeash::bind(eng::Binder<WorldLeash>& b) {
    b.method("CheckDistance", &WorldLeash::CheckDistance);
}

void WorldLeash::start() {
    schedule("CheckDistance", kPeriod, kPeriod);
}

void WorldLeash::CheckDistance() {
    const float ahead = transform().position().z - game::playerBIKEControl::thisPosition.z;
    if (ahead <= kMaxAhead && ahead >= -kMaxBehind) return;
    // A heavy vehicle taken off the road frees it for the next one, as one that leaves the view
    // behind the bike does.
    if (getComponent<game::JustOneHeavyVechileOnScene>())
        game::JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
    host().destroy(gameObject());
}

}  // namespace content
