// The ride's cameras: the follow rig with its four views (the class-wide view index picks one),
// the first-person camera tagged "FPS" with a cockpit dashboard, and the switch between them.

#include "content/ride/RideScene.h"
#include "content/ride/bikes/CoreBikes.h"
#include "content/ride/cameras/CamBikeLink.h"
#include "content/ride/cameras/CoreCrashView.h"
#include "content/ride/cameras/CoreFollowCamera.h"
#include "content/ride/cameras/CoreSpeedLines.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/BikeCamera.h"
#include "game/cameras/CameraModes.h"
#include "game/garage/BIKESelection.h"
#include "game/ride/GamePlayController.h"

#include <algorithm>
#include <memory>

namespace content {

namespace {

// How far the cameras see: the fog has swallowed the road well before this.
constexpr float kFarPlane = 600.0f;
// Bikes in the garage: view 2 has one entry per bike.
constexpr int kBikeCount = 6;

// The follow views: x, y above the road; z / 6 behind the bike. The rig also trails the bike
// by its smoothing (about 12 units at cruising speed), so the offsets along the road are short.
constexpr glm::vec3 kViews[] = {
    {0.0f, 2.8f, -12.0f},   // 0: low chase
    {0.0f, 10.0f, -36.0f},  // 1: high chase
    {0.0f, 2.4f, -30.0f},   // 2: over the shoulder (height and distance per bike below)
    {0.0f, 5.0f, -24.0f},   // 3: the classic chase
};
constexpr glm::vec3 kViewRotations[] = {
    {10.0f, 0.0f, 0.0f},
    {24.0f, 0.0f, 0.0f},
    {10.0f, 0.0f, 0.0f},
    {14.0f, 0.0f, 0.0f},
};
constexpr glm::vec3 kShoulder{0.0f, 2.3f, -4.2f};

std::shared_ptr<eng::Material> flat(const char* name, glm::vec4 color) {
    auto m = std::make_shared<eng::Material>(name, color);
    m->unlit = true;
    m->fog = false;
    return m;
}

// The cockpit in front of the rider's eyes, low in the view between the HUD's gauges: a dark
// dash with a tachometer dial and its needle. Its read-outs are screen labels placed over it.
eng::GameObject& buildCockpit(eng::FrameHost& host, eng::GameObject& eyes, game::BikeCamera& dash) {
    auto& cockpit = host.createObject("BikeCockpit", &eyes);
    cockpit.transform().setLocalPosition({0.0f, -0.42f, 1.1f});

    // The chosen bike's front: tank, bars, grips, mirrors, and its fairing if it has one.
    auto& front = host.createObject("BikeFront", &cockpit);
    front.addComponent<eng::MeshRenderer>(
        CoreBikes::cockpitMesh(
            std::clamp(game::BIKESelection::BIKEIndex, 0, CoreBikes::kCount - 1)),
        CoreBikes::cockpitMaterial());

    auto& board = host.createObject("Dashboard", &cockpit);
    board.transform().setLocalPosition({0.0f, 0.0f, 0.01f});
    board.addComponent<eng::MeshRenderer>(eng::MeshBuilder::box({0.56f, 0.16f, 0.01f}),
                                          flat("Dashboard", {0.07f, 0.08f, 0.10f, 0.95f}));
    auto& rim = host.createObject("TachometerRim", &cockpit);
    rim.transform().setLocalPosition({-0.17f, 0.0f, 0.0f});
    rim.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    rim.addComponent<eng::MeshRenderer>(eng::MeshBuilder::cylinder(0.07f, 0.004f, 28),
                                        flat("TachometerRim", {0.85f, 0.15f, 0.10f, 1.0f}));
    auto& dial = host.createObject("TachometerDial", &cockpit);
    dial.transform().setLocalPosition({-0.17f, 0.0f, -0.003f});
    dial.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    dial.addComponent<eng::MeshRenderer>(eng::MeshBuilder::cylinder(0.062f, 0.004f, 28),
                                         flat("TachometerDial", {0.93f, 0.93f, 0.88f, 1.0f}));
    auto& hub = host.createObject("TachometerHub", &cockpit);
    hub.transform().setLocalPosition({-0.17f, 0.0f, -0.007f});
    hub.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    hub.addComponent<eng::MeshRenderer>(eng::MeshBuilder::cylinder(0.01f, 0.003f, 12),
                                        flat("TachometerHub", {0.12f, 0.12f, 0.12f, 1.0f}));

    // The needle's pivot sits at the dial's centre; BikeCamera turns it in world space.
    auto& pivot = host.createObject("tachometerNeedle", &cockpit);
    pivot.transform().setLocalPosition({-0.17f, 0.0f, -0.006f});
    auto& needle = host.createObject("tachometerNeedleBar", &pivot);
    needle.transform().setLocalPosition({0.026f, 0.0f, 0.0f});
    needle.addComponent<eng::MeshRenderer>(eng::MeshBuilder::box({0.055f, 0.006f, 0.002f}),
                                           flat("TachometerNeedle", {0.9f, 0.1f, 0.05f, 1.0f}));
    dash.BikeUI.tachometerNeedleUI = &pivot;
    return cockpit;
}

// The dashboard's speed and gear read-outs over the dash's right half.
void buildDashLabels(eng::FrameHost& host, eng::GameObject& cockpitUi, game::BikeCamera& dash) {
    auto& canvas = cockpitUi.addComponent<eng::Canvas>();
    // Under the HUD: its pause menu and end screen cover the middle of the window, dash and all.
    canvas.sortingOrder = -1;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.scaleMode = eng::CanvasScaleMode::ScaleWithScreenSize;
    cockpitUi.addComponent<eng::UiRect>();
    auto label = [&](const char* name, glm::vec2 pos, glm::vec2 size, float fontSize,
                     const char* text, glm::vec4 color) -> eng::Label& {
        auto& o = host.createObject(name, &cockpitUi);
        o.addComponent<eng::UiRect>().anchorAt({0.5f, 0.0f}, size, pos, {0.5f, 0.0f});
        auto& l = o.addComponent<eng::Label>(text, fontSize);
        l.bold = true;
        l.color = color;
        return l;
    };
    constexpr glm::vec4 kCaption{0.65f, 0.70f, 0.76f, 1.0f};
    dash.BikeUI.speedTextui =
        &label("speedTextui", {15.0f, 146.0f}, {110.0f, 46.0f}, 34.0f, "0", glm::vec4(1.0f));
    dash.BikeUI.GearTextui =
        &label("GearTextui", {90.0f, 146.0f}, {60.0f, 46.0f}, 34.0f, "N", glm::vec4(1.0f));
    label("speedCaption", {15.0f, 130.0f}, {110.0f, 18.0f}, 14.0f, "KM/H", kCaption);
    label("gearCaption", {90.0f, 130.0f}, {60.0f, 18.0f}, 14.0f, "GEAR", kCaption);
}

}  // namespace

void buildRideCameras(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    const float startZ = game::GamePlayController::kStartZ;

    // The follow rig drifts up after the run; its camera is a child so that a crash's shake
    // (which puts the camera back where it began) does not undo the climb.
    auto& rig = host.createObject("BIKECamera");
    auto& follow = rig.addComponent<game::BIKECamera>();
    follow.thisTransform = &rig;
    for (const auto& v : kViews)
        follow.OffectTypes.push_back(v);
    for (const auto& r : kViewRotations)
        follow.camRotations.push_back(r);
    follow.cam2Offsetforbikes.assign(kBikeCount, kShoulder);
    {
        const int view = (game::BIKECamera::camIndex >= 0 && game::BIKECamera::camIndex < 4)
                             ? game::BIKECamera::camIndex
                             : 3;
        const glm::vec3 v = kViews[view];
        rig.transform().setPosition(
            {v.x, view == 2 ? kShoulder.y : v.y, startZ + (view == 2 ? kShoulder.z : v.z / 6.0f)});
        rig.transform().setEulerAngles(kViewRotations[view]);
    }
    // The rig follows the bike in physics steps; a kinematic body that touches nothing lets the
    // frame draw it between them, in step with the bike.
    auto& glide = rig.addComponent<eng::Rigidbody>();
    glide.setKinematic(true);
    glide.setUseGravity(false);
    glide.setInterpolate(true);
    // Between the rig and the camera, the pivot that keeps a crash in the picture.
    auto& crashView = host.createObject("CrashView", &rig);
    auto& main = host.createObject("MainCamera", &crashView);
    main.setTag("MainCamera");
    auto& camera = main.addComponent<eng::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = kFarPlane;
    auto& watch = crashView.addComponent<CoreCrashView>();
    watch.director = ctx.director;
    watch.camera = &camera;
    main.addComponent<CoreSpeedLines>();

    // The rider's own view with the cockpit in front of it.
    auto& fps = host.createObject("FPSCamera");
    fps.setTag("FPS");
    auto& eyes = fps.addComponent<CoreFollowCamera>();
    eyes.director = ctx.director;
    eyes.offset = {0.0f, 1.95f, 0.2f};
    eyes.lookAhead = {0.0f, 1.6f, 30.0f};
    eyes.sideShare = 1.0f;
    eyes.sideRate = 60.0f;
    fps.transform().setPosition(glm::vec3(0, 0, startZ) + eyes.offset);
    auto& fpsCamera = fps.addComponent<eng::Camera>();
    fpsCamera.fieldOfView = 70.0f;
    fpsCamera.nearClip = 0.1f;
    fpsCamera.farClip = kFarPlane;
    fpsCamera.setEnabled(false);
    fps.addComponent<CoreSpeedLines>();
    fps.setActive(false);  // off until the camera switch turns it on
    auto& dash = fps.addComponent<game::BikeCamera>();
    auto& cockpit = buildCockpit(host, fps, dash);
    auto& cockpitUi = host.createObject("BikeDashboardUI", &cockpit);
    buildDashLabels(host, cockpitUi, dash);

    // The switch between the two; key C and the bike's crash shake read its flag.
    auto& modes = rig.addComponent<game::CameraModes>();
    modes.TPS = &camera;

    auto& link = host.createObject("CameraLink").addComponent<CamBikeLink>();
    link.director = ctx.director;
    link.camera = &follow;
    link.dashboard = &dash;
    link.cockpit = &cockpit;
    // The switch's flag is the process's: a new program opens in first person, and a reloaded
    // ride keeps the view the player chose last.
}

}  // namespace content
