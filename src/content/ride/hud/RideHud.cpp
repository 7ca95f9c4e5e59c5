// The ride's HUD: a screen canvas laid out for 1280x720 that scales with the window, with the
// fuel gauge, score, distance, speedometer, nitrous gauge, overtake message, low-fuel warning,
// nitrous screen glow, pause and camera buttons, the pause menu, the end-of-run screen
// and the banner hold overlay; the world-space drive buttons in front of the ride camera; and
// the UI event system. The panels are built in RideHud*.cpp (see RideHudParts.h).

#include "content/ride/hud/HudDriveButtons.h"
#include "content/ride/hud/HudTextures.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundController.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"

namespace content {

using namespace ridehud;

void buildRideHud(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    HudBuilder ui(host, {kButton, kText, kTrack});

    if (!ctx.sound) {
        ctx.sound = host.findObjectOfType<game::SoundController>(true);
        if (!ctx.sound) ctx.sound = &game::SoundController::create(host);
    }

    // The world-space drive buttons, placed first so they follow the camera before the HUD casts
    // its ray each frame.
    const DriveControls drive = buildDriveControls(host);

    // ---- the canvas ----
    auto& root = host.createObject("HUD");
    auto& canvas = root.addComponent<eng::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    root.addComponent<eng::UiRect>();
    ctx.hudCanvas = &root;

    root.addComponent<game::btnRace>();

    // Drawn first, under everything else.
    auto& wave = ui.fill("NosWaveScreen", root);
    auto& waveImage = wave.addComponent<eng::Image>();
    waveImage.texture = HudTextures::edgeGlow({0.35f, 0.80f, 1.0f, 0.75f});
    waveImage.raycastTarget = false;
    wave.setActive(false);

    // The HUD component comes now so that its fields can point at the widgets below; its
    // object stays inactive until the end of the build, so nothing runs early.
    root.setActive(false);
    auto& hud = root.addComponent<game::UIControl>();
    ctx.hud = &hud;
    drive.rig->hud = &hud;
    hud.controlButtons = drive.controlButtons;
    hud.brakeRenderer = drive.brake;
    hud.nitrousButtonRenderer = drive.nitro;
    hud.brakeButtonTex = {drive.released, drive.pressed};
    hud.nitrousButton = {drive.released, drive.pressed};
    hud.buttonRenders = {drive.brake, drive.nitro, drive.race};
    hud.buttonTex = {drive.released};
    // Cruising points the needle straight up; braking drops it, nitrous lifts it.
    hud.needleRotations = {0.0f, 60.0f, -70.0f};

    // The panels, in the order they are drawn.
    auto& lowFuel = buildReadouts(ui, root, hud, wave);
    buildPauseMenus(ui, root, hud);
    auto& end = buildEndScreen(host, ui, root, hud);
    buildLoadingOverlay(ui, root, hud);
    buildBannerHold(ctx, ui, root, canvas, hud);

    // The UI's input: mouse, touches, and keys and pad for the menus only.
    auto& events = host.createObject("EventSystem");
    events.addComponent<eng::EventSystem>();
    events.addComponent<eng::PointerInputModule>();
    events.addComponent<eng::TouchInputModule>();
    events.addComponent<eng::NavigationInputModule>().setEnabled(false);

    if (ctx.director) {
        ctx.director->gameEndMenu = &end;
        ctx.director->gameplayBtn = drive.gameplayBtn;
        ctx.director->imglowFuel = &lowFuel;
    } else {
        eng::logger("hud")->error("ride HUD: the scene has no run director to hand its screens");
    }
    root.setActive(true);
}

}  // namespace content
