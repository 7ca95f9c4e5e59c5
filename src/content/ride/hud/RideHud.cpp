// The ride's HUD: a screen canvas laid out for 1280x720 that scales with the window, with the
// fuel gauge, score, distance, speedometer, nitrous gauge, overtake message, low-fuel warning,
// nitrous screen glow, pause and camera buttons, the pause menu, the end-of-run screen
// and the banner hold overlay; the world-space drive buttons in front of the ride camera; and
// the UI event system.

#include "content/ride/RideScene.h"
#include "content/ride/hud/HudBannerViews.h"
#include "content/ride/hud/HudDriveButtons.h"
#include "content/ride/hud/HudMenuNavigation.h"
#include "content/ride/hud/HudNeedleDial.h"
#include "content/ride/hud/HudTextures.h"
#include "content/ride/hud/HudWidgets.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiRect.h"
#include "game/ads/BannerConroller.h"
#include "game/audio/SoundController.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/hud/tweens.h"

#include <memory>
#include <string>

namespace content {

namespace {

using glm::vec2;
using glm::vec4;

// The HUD's colours.
constexpr vec4 kPanel{0.05f, 0.07f, 0.10f, 0.62f};
// The pause menus' boxes: solid, so the read-outs behind them do not show through their text.
constexpr vec4 kMenuBox{0.05f, 0.07f, 0.10f, 1.0f};
constexpr vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kCaption{0.75f, 0.82f, 0.90f, 1.0f};
constexpr vec4 kFuel{1.0f, 0.62f, 0.10f, 1.0f};
constexpr vec4 kNitro{0.25f, 0.75f, 1.0f, 1.0f};
constexpr vec4 kTrack{1.0f, 1.0f, 1.0f, 0.15f};
constexpr vec4 kAlert{0.85f, 0.10f, 0.08f, 0.88f};
constexpr vec4 kButton{0.16f, 0.22f, 0.30f, 0.92f};
constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};

// One world-space drive button: a round textured quad with a caption and a trigger box that
// the HUD's ray finds by the object's name.
eng::MeshRenderer& driveButton(eng::FrameHost& host, eng::GameObject& parent,
                               const std::string& name, const std::string& caption, vec4 tint,
                               const std::shared_ptr<eng::Texture>& released) {
    static const auto quad = eng::MeshBuilder::quad(1.0f, 1.0f);
    auto& o = host.createObject(name, &parent);
    auto material = std::make_shared<eng::Material>(name, tint);
    material->unlit = true;
    material->transparent = true;
    material->fog = false;
    material->setMainTexture(released);
    auto& renderer = o.addComponent<eng::MeshRenderer>(quad, material);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.setSize({1.0f, 1.0f, 0.05f});
    box.setTrigger(true);  // found by rays, pushes nothing
    box.setRayOnly(true);  // and floats in front of the camera, overlapping nothing it cares about
    auto& text = host.createObject(name + "Text", &o);
    text.transform().setLocalPosition({0.0f, 0.0f, -0.02f});
    auto& mesh = text.addComponent<eng::TextMesh3D>();
    mesh.text = caption;
    mesh.characterSize = 0.24f;
    mesh.color = vec4(1.0f);
    return renderer;
}

// The banner controller of the scene: the core's, or one made here on the HUD object.
game::BannerConroller& bannerFor(RideSceneContext& ctx, eng::GameObject& hudObject) {
    if (ctx.bannerConroller) return *ctx.bannerConroller;
    if (auto* found = ctx.host.findObjectOfType<game::BannerConroller>(true)) return *found;
    auto& banner = hudObject.addComponent<game::BannerConroller>();
    ctx.bannerConroller = &banner;
    return banner;
}

}  // namespace

void buildRideHud(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    HudBuilder ui(host, {kButton, kText, kTrack});

    if (!ctx.sound) {
        ctx.sound = host.findObjectOfType<game::SoundController>(true);
        if (!ctx.sound) ctx.sound = &game::SoundController::create(host);
    }

    // ---- the world-space drive buttons, placed first so they follow the camera before the
    // HUD casts its ray each frame ----
    auto& gameplayBtn = host.createObject("gameplayBtn");
    auto& rig = gameplayBtn.addComponent<HudDriveButtons>();
    auto& controlButtons = host.createObject("controlButtons", &gameplayBtn);
    const auto released = HudTextures::roundButton(vec4(1.0f), false);
    const auto pressed = HudTextures::roundButton(vec4(1.0f), true);
    auto& brake = driveButton(host, controlButtons, "BrakeButton", "BRAKE",
                              {0.95f, 0.30f, 0.25f, 0.9f}, released);
    auto& nitro = driveButton(host, controlButtons, "NitrousButton", "NOS",
                              {0.30f, 0.70f, 1.00f, 0.9f}, released);
    auto& race = driveButton(host, controlButtons, "RaceButton", "GAS", {0.35f, 0.85f, 0.40f, 0.9f},
                             released);
    rig.slots = {{&brake.gameObject(), {0.08f, 0.16f}},
                 {&nitro.gameObject(), {0.755f, 0.16f}},
                 {&race.gameObject(), {0.92f, 0.16f}}};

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
    rig.hud = &hud;
    hud.controlButtons = &controlButtons;
    hud.brakeRenderer = &brake;
    hud.nitrousButtonRenderer = &nitro;
    hud.brakeButtonTex = {released, pressed};
    hud.nitrousButton = {released, pressed};
    hud.buttonRenders = {&brake, &nitro, &race};
    hud.buttonTex = {released};
    // Cruising points the needle straight up; braking drops it, nitrous lifts it.
    hud.needleRotations = {0.0f, 60.0f, -70.0f};

    // Fuel: always shown, also after the run.
    auto& fuel = ui.panel("FuelPanel", root, {0.0f, 1.0f}, {360.0f, 64.0f}, {16.0f, -16.0f}, kPanel)
                     .gameObject();
    ui.label("FuelCaption", fuel, {0.0f, 0.5f}, {70.0f, 40.0f}, {12.0f, 0.0f}, "FUEL", 20.0f,
             kCaption, true, eng::TextAnchor::MiddleLeft);
    hud.fuelSlider =
        &ui.bar("fuelSlider", fuel, {0.0f, 0.5f}, {200.0f, 18.0f}, {86.0f, 0.0f}, kFuel, 100.0f);
    hud.txtFuel = &ui.label("txtFuel", fuel, {1.0f, 0.5f}, {60.0f, 44.0f}, {-10.0f, 0.0f}, "100",
                            30.0f, kText, true, eng::TextAnchor::MiddleRight);

    // Score, below the banner's place at the top centre.
    auto& scoreGroup = ui.fill("coinIngameCointainer", root);
    hud.coinIngameCointainer = &scoreGroup;
    auto& score =
        ui.panel("ScorePanel", scoreGroup, {0.5f, 1.0f}, {240.0f, 78.0f}, {0.0f, -76.0f}, kPanel)
            .gameObject();
    ui.label("ScoreCaption", score, {0.5f, 1.0f}, {220.0f, 26.0f}, {0.0f, -4.0f}, "SCORE", 18.0f,
             kCaption, true);
    hud.txtScore = &ui.label("txtScore", score, {0.5f, 0.0f}, {220.0f, 48.0f}, {0.0f, 4.0f}, "0",
                             40.0f, kText, true);

    // Distance at the top right (beside the pause button), speedometer at the bottom centre.
    auto& distanceGroup = ui.fill("distanceInGameContainer", root);
    hud.distanceInGameContainer = &distanceGroup;
    auto& distance = ui.panel("DistancePanel", distanceGroup, {1.0f, 1.0f}, {230.0f, 78.0f},
                              {-196.0f, -16.0f}, kPanel)
                         .gameObject();
    ui.label("DistanceCaption", distance, {0.5f, 1.0f}, {210.0f, 26.0f}, {0.0f, -4.0f}, "DISTANCE",
             18.0f, kCaption, true);
    hud.txtDistance =
        &ui.label("txtDistance", distance, {0.0f, 0.0f}, {140.0f, 48.0f}, {12.0f, 4.0f}, "0", 40.0f,
                  kText, true, eng::TextAnchor::MiddleRight);
    ui.label("distanceUnit", distance, {1.0f, 0.0f}, {66.0f, 48.0f}, {-10.0f, 4.0f}, "KM", 24.0f,
             kCaption, true, eng::TextAnchor::MiddleLeft);

    auto& dial =
        ui.element("Speedometer", distanceGroup, {0.5f, 0.0f}, {170.0f, 170.0f}, {-250.0f, 40.0f});
    auto& dialBack = dial.addComponent<eng::Image>();
    dialBack.texture = HudTextures::ring({0.05f, 0.07f, 0.10f, 0.7f}, 0.0f);
    dialBack.raycastTarget = false;
    auto& arcObject = ui.fill("SpeedometerArc", dial);
    auto& arc = arcObject.addComponent<eng::Image>();
    arc.texture = HudTextures::ring({1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
    arc.color = {1.0f, 0.85f, 0.25f, 1.0f};
    arc.fillMethod = eng::FillMethod::Radial360;
    arc.fillAmount = 0.5f;
    arc.raycastTarget = false;
    auto& needle = host.createObject("speedoMeterNeedle", &dial);
    hud.speedoMeterNeedle = &needle;
    auto& dialView = dial.addComponent<HudNeedleDial>();
    dialView.needle = &needle;
    dialView.arc = &arc;
    hud.txtSpeed = &ui.label("txtSpeed", dial, {0.5f, 0.5f}, {160.0f, 60.0f}, {0.0f, 10.0f}, "0",
                             46.0f, kText, true);
    ui.label("speedUnit", dial, {0.5f, 0.5f}, {120.0f, 28.0f}, {0.0f, -34.0f}, "KM/H", 20.0f,
             kCaption, true);

    // Nitrous reserve under the speedometer.
    auto& nitroGroup = ui.fill("NitrousUiParent", root);
    hud.NitrousUiParent = &nitroGroup;
    auto& indicator = nitroGroup.addComponent<game::NitrousIndicator>();
    auto& nitroPanel =
        ui.panel("NitroPanel", nitroGroup, {0.5f, 0.0f}, {330.0f, 44.0f}, {0.0f, 10.0f}, kPanel)
            .gameObject();
    ui.label("NitroCaption", nitroPanel, {0.0f, 0.5f}, {60.0f, 36.0f}, {10.0f, 0.0f}, "NOS", 20.0f,
             kNitro, true, eng::TextAnchor::MiddleLeft);
    indicator.nitroSlider = &ui.bar("nitroSlider", nitroPanel, {0.0f, 0.5f}, {190.0f, 14.0f},
                                    {70.0f, 0.0f}, kNitro, 100.0f);
    indicator.txtNitro =
        &ui.label("txtNitro", nitroPanel, {1.0f, 0.5f}, {60.0f, 36.0f}, {-10.0f, 0.0f}, "0", 26.0f,
                  kText, true, eng::TextAnchor::MiddleRight);
    indicator.NosWaveScreen = &wave;

    // Overtake message: shown by the HUD, gone by itself 1.5 s after its slide. It starts its
    // slide 40 units above its place, so its place is that far and a margin below the score.
    auto& message = ui.panel("messageParent", root, {0.5f, 1.0f}, {300.0f, 54.0f}, {0.0f, -220.0f},
                             {0.10f, 0.45f, 0.15f, 0.85f})
                        .gameObject();
    ui.label("messageCaption", message, {0.0f, 0.5f}, {200.0f, 44.0f}, {14.0f, 0.0f}, "OVERTAKE",
             26.0f, kText, true, eng::TextAnchor::MiddleLeft);
    hud.coinMessageText =
        &ui.label("coinMessageText", message, {1.0f, 0.5f}, {80.0f, 44.0f}, {-14.0f, 0.0f}, "0",
                  32.0f, kText, true, eng::TextAnchor::MiddleRight);
    auto& slide = message.addComponent<game::tweens>();
    slide.buttonTween = game::Tweenbuttons::bringToTop;
    slide.canDisableOnComplete = true;
    message.setActive(false);
    hud.messageParent = &message;

    // Low-fuel warning (the run director shows and hides it).
    auto& lowFuel =
        ui.panel("imglowFuel", root, {0.0f, 1.0f}, {360.0f, 48.0f}, {16.0f, -86.0f}, kAlert)
            .gameObject();
    ui.label("imglowFuelText", lowFuel, {0.5f, 0.5f}, {340.0f, 44.0f}, {0.0f, 0.0f}, "LOW FUEL",
             30.0f, kText, true);
    lowFuel.setActive(false);

    // Pause and camera buttons at the top right.
    ui.button("btnPause", root, {1.0f, 1.0f}, {72.0f, 72.0f}, {-16.0f, -16.0f}, "II", 30.0f, hud);
    ui.button("btnChangeCamera", root, {1.0f, 1.0f}, {72.0f, 72.0f}, {-16.0f, -100.0f}, "CAM",
              20.0f, hud);

    // Pause menu.
    auto& pause = ui.fill("pauseMenu", root);
    pause.addComponent<eng::Image>().color = kDim;  // catches the pointer: the ride is paused
    auto& pauseBox =
        ui.panel("pauseBox", pause, {0.5f, 0.5f}, {420.0f, 380.0f}, {0.0f, 60.0f}, kMenuBox)
            .gameObject();
    ui.label("pauseTitle", pauseBox, {0.5f, 1.0f}, {380.0f, 60.0f}, {0.0f, -16.0f}, "PAUSED", 40.0f,
             kText, true);
    auto& resume = ui.button("Resume", pauseBox, {0.5f, 1.0f}, {300.0f, 64.0f}, {0.0f, -100.0f},
                             "Resume", 28.0f, hud);
    ui.button("Restart", pauseBox, {0.5f, 1.0f}, {300.0f, 64.0f}, {0.0f, -184.0f}, "Restart", 28.0f,
              hud);
    ui.button("MainMenu", pauseBox, {0.5f, 1.0f}, {300.0f, 64.0f}, {0.0f, -268.0f}, "Main Menu",
              28.0f, hud);
    pause.addComponent<HudMenuNavigation>().first = &resume;
    pause.setActive(false);
    hud.pauseMenu = &pause;

    // Headset pause menu (headset mode switches to the normal canvas to use it).
    auto& pauseVr = ui.fill("pauseMenuVR", root);
    pauseVr.addComponent<eng::Image>().color = kDim;
    auto& pauseVrBox =
        ui.panel("pauseVrBox", pauseVr, {0.5f, 0.5f}, {420.0f, 300.0f}, {0.0f, 0.0f}, kMenuBox)
            .gameObject();
    ui.label("pauseVrTitle", pauseVrBox, {0.5f, 1.0f}, {380.0f, 60.0f}, {0.0f, -16.0f}, "PAUSED",
             40.0f, kText, true);
    auto& resumeVr = ui.button("Resume", pauseVrBox, {0.5f, 1.0f}, {300.0f, 64.0f}, {0.0f, -100.0f},
                               "Resume", 28.0f, hud);
    ui.button("MainMenu", pauseVrBox, {0.5f, 1.0f}, {300.0f, 64.0f}, {0.0f, -184.0f}, "Main Menu",
              28.0f, hud);
    pauseVr.addComponent<HudMenuNavigation>().first = &resumeVr;
    pauseVr.setActive(false);
    hud.pauseMenuVR = &pauseVr;

    // End-of-run screen: the run's figures with the coins each earns, the total, the score with
    // the best score and its badge, and three buttons; it counts up by itself once shown and
    // slides its buttons in afterwards.
    auto& end = ui.fill("gameEndMenu", root);
    end.addComponent<eng::Image>().color = kDim;
    auto& tally = end.addComponent<game::EndScoreDisplayer>();
    tally.autoCountDelay = 0.4f;
    tally.autoShowButtons = true;
    {
        constexpr vec4 kGold{1.0f, 0.82f, 0.20f, 1.0f};
        auto& box = ui.panel("gameEndBox", end, {0.5f, 0.5f}, {640.0f, 560.0f}, {0.0f, 0.0f},
                             {0.05f, 0.07f, 0.10f, 0.95f})
                        .gameObject();
        ui.label("gameEndTitle", box, {0.5f, 1.0f}, {600.0f, 60.0f}, {0.0f, -14.0f}, "RUN OVER",
                 42.0f, kText, true);
        ui.label("gameEndCashHeader", box, {0.5f, 1.0f}, {160.0f, 30.0f}, {200.0f, -78.0f}, "COINS",
                 20.0f, kGold, true);
        // One row: caption on the left, figure in the middle, coins earned on the right.
        auto row = [&](const char* caption, const char* value, const char* cash, float y) {
            const std::string base(value);
            ui.label(base + "Caption", box, {0.5f, 1.0f}, {200.0f, 44.0f}, {-190.0f, y}, caption,
                     26.0f, kCaption, false, eng::TextAnchor::MiddleLeft);
            auto& v = ui.label(value, box, {0.5f, 1.0f}, {200.0f, 44.0f}, {10.0f, y}, "0", 30.0f,
                               kText, true);
            eng::Label* c = nullptr;
            if (cash)
                c = &ui.label(cash, box, {0.5f, 1.0f}, {160.0f, 44.0f}, {200.0f, y}, "0", 30.0f,
                              kGold, true);
            return std::pair<eng::Label*, eng::Label*>(&v, c);
        };
        auto [coins, coinCash] = row("Coins", "coinsText", "coinCashText", -110.0f);
        auto [dist, distCash] = row("Distance", "distancetext", "distanceCashText", -160.0f);
        auto [over, overCash] = row("Overtakes", "overTakesText", "overTakeCashText", -210.0f);
        ui.panel("gameEndRule", box, {0.5f, 1.0f}, {560.0f, 2.0f}, {0.0f, -260.0f}, kTrack);
        auto [total, unused] = row("Total", "totalcash", nullptr, -285.0f);
        (void)unused;
        total->color = kGold;
        total->fontSize = 38.0f;
        auto [score, unused2] = row("Score", "scoreText", nullptr, -340.0f);
        (void)unused2;
        auto [best, unused3] = row("Best", "bestScoreText", nullptr, -385.0f);
        (void)unused3;
        auto& badge = ui.panel("NewSticker", box, {0.5f, 1.0f}, {150.0f, 40.0f}, {200.0f, -385.0f},
                               {0.90f, 0.16f, 0.12f, 0.95f})
                          .gameObject();
        ui.label("NewStickerText", badge, {0.5f, 0.5f}, {150.0f, 40.0f}, {0.0f, 0.0f}, "NEW BEST!",
                 22.0f, kText, true);
        badge.setActive(false);

        auto& again = ui.button("Restart", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {-200.0f, 24.0f},
                                "Restart", 26.0f, hud);
        auto& menu = ui.button("MainMenu", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {0.0f, 24.0f},
                               "Main Menu", 26.0f, hud);
        // The third button has no network to post to: it saves a picture of the run's end.
        auto& picture = ui.element("FbButton", box, {0.5f, 0.0f}, {180.0f, 64.0f}, {200.0f, 24.0f});
        picture.addComponent<eng::Image>().color = {0.20f, 0.36f, 0.62f, 0.95f};
        auto& pictureButton = picture.addComponent<eng::Button>();
        auto& pictureText = host.createObject("FbButtonText", &picture);
        pictureText.addComponent<eng::UiRect>().stretch();
        auto& pictureLabel = pictureText.addComponent<eng::Label>("Save Picture", 24.0f);
        pictureLabel.bold = true;
        pictureLabel.color = kText;
        eng::Ref<game::EndScoreDisplayer> tallyRef(&tally);
        pictureButton.addSceneListener([tallyRef] {
            if (auto* t = tallyRef.get()) t->saveRunPicture();
        });

        tally.coinsText = coins;
        tally.coinCashText = coinCash;
        tally.distancetext = dist;
        tally.distanceCashText = distCash;
        tally.overTakesText = over;
        tally.overTakeCashText = overCash;
        tally.totalcash = total;
        tally.scoreText = score;
        tally.bestScoreText = best;
        tally.NewSticker = &badge;
        tally.playAgainButton = &again.gameObject();
        tally.mainMenuButton = &menu.gameObject();
        tally.FbButton = &picture;
        end.addComponent<HudMenuNavigation>().first = &again;
    }
    end.setActive(false);

    // Loading overlay (hidden by LoadingBg).
    auto& loading = ui.fill("Loading", root);
    loading.addComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.85f};
    ui.label("LoadingText", loading, {0.5f, 0.5f}, {400.0f, 60.0f}, {0.0f, 0.0f}, "Loading...",
             36.0f, kText, true);
    loading.setActive(false);
    hud.Loading = &loading;

    // The hold overlay the banner controller shows before ads: the core's overlay object gets
    // a canvas of its own over the HUD, with a caption, a progress bar and a percentage.
    auto& banner = bannerFor(ctx, root);
    eng::GameObject* adLoader = banner.AdLoader.get();
    if (!adLoader) adLoader = &host.createObject("AdLoader");
    auto& adCanvas = adLoader->addComponent<eng::Canvas>();
    adCanvas.referenceResolution = canvas.referenceResolution;
    adCanvas.sortingOrder = 10;
    adLoader->addComponent<eng::UiRect>();
    auto& adDim = ui.fill("AdLoaderDim", *adLoader);
    adDim.addComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.75f};
    ui.label("AdLoaderText", *adLoader, {0.5f, 0.5f}, {500.0f, 50.0f}, {0.0f, 40.0f},
             "Ad is loading", 32.0f, kText, true);
    auto& adProgress = ui.bar("AdLoaderSlider", *adLoader, {0.5f, 0.5f}, {400.0f, 16.0f},
                              {0.0f, -10.0f}, kText, 1.0f);
    adProgress.setValue(0.0f, false);
    auto& adPercent = ui.label("AdLoaderPercent", *adLoader, {0.5f, 0.5f}, {200.0f, 40.0f},
                               {0.0f, -50.0f}, "00%", 26.0f, kText, true);
    if (!banner.Banner1) {
        auto& place = ui.element("BannerPlace", root, {0.5f, 1.0f}, {320.0f, 50.0f}, {0, 0});
        banner.Banner1 =
            std::make_shared<HudBannerRect>(place.getComponent<eng::UiRect>(), nullptr);
    }
    banner.AdLoader = adLoader;
    banner.LoadingSlider = std::make_shared<HudProgressView>(&adProgress);
    banner.SliderText = std::make_shared<HudLabelView>(&adPercent);
    hud.bannerConroller = &banner;

    // The UI's input: mouse, touches, and keys and pad for the menus only.
    auto& events = host.createObject("EventSystem");
    events.addComponent<eng::EventSystem>();
    events.addComponent<eng::PointerInputModule>();
    events.addComponent<eng::TouchInputModule>();
    events.addComponent<eng::NavigationInputModule>().setEnabled(false);

    if (ctx.director) {
        ctx.director->gameEndMenu = &end;
        ctx.director->gameplayBtn = &gameplayBtn;
        ctx.director->imglowFuel = &lowFuel;
    } else {
        eng::logger("hud")->error("ride HUD: the scene has no run director to hand its screens");
    }
    root.setActive(true);
}

}  // namespace content
