/*
 * Rations the road through one class-wide flag, which start() takes or finds taken and
 * onBecameInvisible() gives back.
 */
#include "game/ride/JustOneHeavyVechileOnScene.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/trafficCar.h"

namespace game {

bool JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;

void JustOneHeavyVechileOnScene::bind(eng::Binder<JustOneHeavyVechileOnScene>& b) {
    b.value("isHeavyVechileOnScene", &isHeavyVechileOnScene);
}

void JustOneHeavyVechileOnScene::start() {
    if (isHeavyVechileOnScene) {
        host().destroy(gameObject());
    } else {
        isHeavyVechileOnScene = true;
    }
}

void JustOneHeavyVechileOnScene::onBecameInvisible() {
    // A vehicle ahead of the bike can leave the view too, so the Z test lets go only of one that
    // has been passed.
    if (playerBIKEControl::thisPosition.z > transform().position().z) {
        host().destroy(gameObject(), trafficCar::kLeftBehindDelay);
        isHeavyVechileOnScene = false;
    }
}

}  // namespace game
