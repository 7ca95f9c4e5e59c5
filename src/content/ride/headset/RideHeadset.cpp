// The ride scene's headset set: the stereo rig riding on the bike, the headset canvases (the
// read-outs in front of the rider, the run-over and level-up panels), the gaze handler on the UI
// event system, and the vrConfig that switches between this set and the normal one. Built last,
// after the HUD and the cameras, whose objects it hands to vrConfig.

#include "content/ride/RideScene.h"
#include "content/ride/headset/HeadsetReadouts.h"
#include "content/ride/headset/HeadsetSeat.h"
#include "content/ride/headset/HudCanvasSwitch.h"
#include "content/ride/headset/RideHeadsetParts.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/HeadsetRig.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/progress/HeadsetMode.h"
#include "game/ride/GamePlayController.h"
#include "game/vr/vrConfig.h"

namespace content {

using namespace headset;
using glm::vec3;

void buildRideHeadset(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    auto log = eng::logger("vr");
    const bool headset = game::headsetModeOn();
    game::UIControl* hud = ctx.hud;
    HeadsetBuilder ui(host, hud);

    // The normal set, as the scene's other parts made it (found before the rig adds its own
    // "MainCamera").
    eng::GameObject* normalCamera = nullptr;
    for (const auto& o : host.objects()) {
        if (!o->isDestroyed() && o->tag() == "MainCamera" && o->getComponent<eng::Camera>()) {
            normalCamera = o.get();
            break;
        }
    }
    eng::GameObject* normalControls = ctx.director ? ctx.director->gameplayBtn.get() : nullptr;

    // ---- the rig ----
    auto& rig = eng::HeadsetRig::create(host, "VRCamera", nullptr, kHeadsetFov, 0.1f, 1500.0f);
    auto& seat = rig.gameObject().addComponent<HeadsetSeat>();
    seat.director = ctx.director;
    rig.gameObject().transform().setPosition(vec3(0.0f, 0.0f, game::GamePlayController::kStartZ) +
                                             kEyeOffset);

    // ---- the headset canvases ----
    auto& vrUI = host.createObject("vrUI", &rig.gameObject());
    auto& readouts = vrUI.addComponent<HeadsetReadouts>();
    buildHeadsetDash(ui, rig, vrUI, hud, readouts);
    buildHeadsetPause(ui, rig, vrUI);
    auto& fail = buildHeadsetRunOver(ui, rig, vrUI);
    auto& levelUp = buildHeadsetLevelUp(ui, rig, vrUI);

    // ---- the normal set as vrConfig switches it ----
    auto& config = host.createObject("VRConfig");
    eng::GameObject* normalUI = nullptr;
    if (ctx.hudCanvas) {
        normalUI = &host.createObject("normalUI");
        auto& canvasSwitch = config.addComponent<HudCanvasSwitch>();
        canvasSwitch.normalUI = normalUI;
        canvasSwitch.hudCanvas = ctx.hudCanvas->getComponent<eng::Canvas>();
        if (auto* drive = ctx.hudCanvas->getComponent<game::btnRace>()) drive->VRCamera = rig.head;
    }
    // Nothing draws over the normal view for now; the object marks where such an overlay goes.
    auto& normalFront = host.createObject("normalFrontTexture");

    // ---- the gaze on the UI event system (on only in headset mode) ----
    if (auto* events = host.findObjectOfType<eng::EventSystem>(true)) {
        auto& gaze = events->gameObject().addComponent<eng::GazeInputModule>();
        gaze.camera = rig.leftEye;
        gaze.confirmKey = eng::Key::Return;  // on a desktop, Enter chooses what the gaze is on
        gaze.setEnabled(headset);
    } else {
        log->error("ride headset: the scene has no UI event system for the gaze");
    }

    auto& vr = config.addComponent<game::vrConfig>();
    vr.vrCamera = &rig.gameObject();
    vr.normalCamera = normalCamera;
    vr.normalUI = normalUI;
    vr.normalControls = normalControls;
    vr.normalFrontTexture = &normalFront;
    vr.vrUI = &vrUI;
    vr.vrLevelFailobj = &fail;
    vr.vrLevelUpobj = &levelUp;
    if (!normalCamera || !normalControls || !normalUI)
        log->error(
            "ride headset: the scene lacks part of its normal set (camera, drive controls "
            "or HUD)");
}

}  // namespace content
