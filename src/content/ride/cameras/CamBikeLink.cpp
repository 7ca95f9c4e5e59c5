/*
 * Asks the director for its bike in both the physics step and the frame, and passes a new one on
 * to the camera and dashboard. The frame update then derives cockpit visibility, needle angle and
 * gear from static ride state.
 */
#include "content/ride/cameras/CamBikeLink.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/BikeCamera.h"
#include "game/cameras/CameraModes.h"
#include "game/hud/btnRace.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"

#include <algorithm>
#include <cmath>

namespace content {

void CamBikeLink::link() {
    auto* d = director.get();
    eng::GameObject* bike = d ? d->playerObj.get() : nullptr;
    if (!bike) return;
    // Compares first, so repeated calls write nothing until the bike is replaced.
    if (auto* c = camera.get(); c && c->targetTrans.get() != bike) c->targetTrans.reset(bike);
    if (auto* b = dashboard.get(); b && b->target.get() != bike) {
        b->target.reset(bike);
        b->bikeScript.reset(bike->getComponent<game::playerBIKEControl>());
    }
}

void CamBikeLink::fixedUpdate() {
    link();
}

void CamBikeLink::update() {
    link();
    if (auto* c = cockpit.get()) {
        const bool show = game::CameraModes::fpsmode && !game::GamePlayController::isGameEnded;
        if (c->activeSelf() != show) c->setActive(show);
    }
    if (auto* b = dashboard.get()) {
        // Revs rise with speed through each gear's band: a saw-tooth over the speed.
        const float speed = game::playerBIKEControl::CurrentBikeSpeed;
        constexpr float kGearBand = 30.0f;
        // At speed 45 the remainder is 15, so revs are 0.6 and the needle angle -36; at 60 revs
        // fall back to 0.2.
        const float revs =
            speed <= 0.5f ? 0.0f : 0.2f + 0.8f * std::fmod(speed, kGearBand) / kGearBand;
        b->thisAngle = eng::math::lerp(kIdleAngle, kRedLineAngle, revs);
        // The scene's gearbox: one gear per band, up to six.
        if (auto* control = b->bikeScript.get(); control && speed > 1.0f)
            control->currentGear = std::min(6, 1 + static_cast<int>(speed / kGearBand));
    }
}

}  // namespace content
