#include "content/ride/CoreFollowCamera.h"
#include "content/ride/RideScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraModes.h"
#include "game/ride/GamePlayController.h"

namespace content {

namespace {

// How far the cameras see: the fog has swallowed the road well before this.
constexpr float kFarPlane = 600.0f;

}  // namespace

void buildRideCameras(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    const float startZ = game::GamePlayController::kStartZ;

    auto& main = host.createObject("MainCamera");
    main.setTag("MainCamera");
    auto& follow = main.addComponent<CoreFollowCamera>();
    follow.director = ctx.director;
    main.transform().setPosition(glm::vec3(0, 0, startZ) + follow.offset);
    main.transform().lookAt(glm::vec3(0, 0, startZ) + follow.lookAhead);
    auto& camera = main.addComponent<eng::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = kFarPlane;

    // The rider's own view, off until the camera switch turns it on.
    auto& fps = host.createObject("FPSCamera");
    fps.setTag("FPS");
    auto& eyes = fps.addComponent<CoreFollowCamera>();
    eyes.director = ctx.director;
    eyes.offset = {0.0f, 1.95f, 0.2f};
    eyes.lookAhead = {0.0f, 1.6f, 30.0f};
    eyes.sideShare = 1.0f;
    eyes.sideRate = 60.0f;
    auto& fpsCamera = fps.addComponent<eng::Camera>();
    fpsCamera.fieldOfView = 70.0f;
    fpsCamera.nearClip = 0.1f;
    fpsCamera.farClip = kFarPlane;
    fps.setActive(false);

    // The follow camera is the one on, so the bike must know it is not in first person (the
    // rear anchor eases, and a crash shakes the follow camera).
    game::CameraModes::fpsmode = false;
}

}  // namespace content
