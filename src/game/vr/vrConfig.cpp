#include "game/vr/vrConfig.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"

namespace game {

void vrConfig::bind(eng::Binder<vrConfig>& b) {
    b.method("vrLevelFail", &vrConfig::vrLevelFail);
}

void vrConfig::vrLevelFail() {
    if (auto* panel = vrLevelFailobj.get()) {
        panel->setActive(true);
    } else {
        eng::logger("vr")->error("vrLevelFail: the scene gives no run-over panel");
    }
    host().setTimeScale(0.9f);
}

}  // namespace game
