// The ride scene's headset set: the stereo rig riding on the bike, the headset canvases (the
// read-outs in front of the rider, the run-over and level-up panels), the gaze handler on the UI
// event system, and the vrConfig that switches between this set and the normal one. Built last,
// after the HUD and the cameras, whose objects it hands to vrConfig.

#include "content/ride/RideScene.h"
#include "content/ride/hud/HudWidgets.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/HeadsetRig.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/progress/ProgressKeys.h"
#include "game/ride/GamePlayController.h"
#include "game/vr/vrConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr vec4 kPanel{0.05f, 0.07f, 0.10f, 0.72f};
constexpr vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kCaption{0.75f, 0.82f, 0.90f, 1.0f};
constexpr vec4 kButton{0.16f, 0.45f, 0.85f, 0.95f};
constexpr vec4 kTrack{0.0f, 0.0f, 0.0f, 0.55f};
constexpr vec4 kFuel{0.95f, 0.70f, 0.20f, 1.0f};
constexpr vec4 kNitro{0.30f, 0.75f, 1.0f, 1.0f};
constexpr vec4 kGold{1.0f, 0.82f, 0.20f, 1.0f};

// Where the rider's eyes are, from the bike's root: a little ahead of the helmet, so the view is
// the rider's own and not the inside of the helmet.
constexpr vec3 kEyeOffset{0.0f, 1.95f, 0.2f};
// The headset cameras' vertical field of view, degrees.
constexpr float kHeadsetFov = 80.0f;
// Headset canvases: canvas units per metre.
constexpr float kUnitsPerMetre = 400.0f;

// Keeps the headset rig in the rider's seat: at the bike's drawn position, always level and
// facing down the road, so the head's pose alone turns the view (and steers).
class HeadsetSeat : public eng::Component {
  public:
    eng::Ref<game::GamePlayController> director;
    vec3 offset = kEyeOffset;

    void lateUpdate() override {
        auto* d = director.get();
        eng::GameObject* bike = d ? d->playerObj.get() : nullptr;
        if (!bike) return;
        const auto* body = bike->getComponent<eng::Rigidbody>();
        const vec3 p = body ? body->drawnPosition() : bike->transform().position();
        transform().setPosition(p + offset);
        transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

// Copies the normal HUD's read-outs onto the headset canvas every frame: the HUD keeps writing
// its own labels while they are hidden, and the headset shows the same figures.
class HeadsetReadouts : public eng::Component {
  public:
    std::vector<std::pair<eng::Ref<eng::Label>, eng::Ref<eng::Label>>> labels;
    std::vector<std::pair<eng::Ref<eng::Slider>, eng::Ref<eng::Slider>>> sliders;
    // Objects shown exactly while their source is shown (the overtake message).
    std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> shown;

    void lateUpdate() override {
        for (auto& [from, to] : labels) {
            if (from && to) to->text = from->text;
        }
        for (auto& [from, to] : sliders) {
            if (!from || !to) continue;
            to->setRange(from->minValue(), from->maxValue());
            to->setValue(from->value(), false);
        }
        for (auto& [from, to] : shown) {
            if (from && to && to->activeSelf() != from->activeInHierarchy())
                to->setActive(from->activeInHierarchy());
        }
    }
};

// The normal HUD as vrConfig sees it: while this object is active the HUD's screen canvas
// draws and takes the pointer, otherwise not. The HUD's components live on the canvas's own
// objects and keep running either way (the drive factors, nitrous and the read-outs).
class HudCanvasSwitch : public eng::Component {
  public:
    eng::Ref<eng::GameObject> normalUI;
    eng::Ref<eng::Canvas> hudCanvas;

    void lateUpdate() override {
        auto* c = hudCanvas.get();
        auto* o = normalUI.get();
        if (c && o && c->enabled() != o->activeSelf()) c->setEnabled(o->activeSelf());
    }
};

// The headset canvases' widgets: the HUD's, with panels returned as objects, labels always bold
// and buttons that light up under the gaze.
class Builder : public HudBuilder {
  public:
    Builder(eng::FrameHost& host, game::UIControl* hud)
        : HudBuilder(host, {kButton, kText, kTrack}), hud_(hud) {}

    eng::GameObject& panel(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                           vec2 position, vec4 color = kPanel) {
        return HudBuilder::panel(name, parent, anchor, size, position, color).gameObject();
    }
    eng::Label& label(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                      vec2 position, std::string text, float fontSize, vec4 color = kText,
                      eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
        return HudBuilder::label(name, parent, anchor, size, position, std::move(text), fontSize,
                                 color, true, align);
    }
    // A gaze button that hands its object to the HUD's click handler (which acts on the name).
    eng::Button& button(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                        vec2 position, const std::string& text, float fontSize) {
        auto& b = HudBuilder::button(name, parent, anchor, size, position, text, fontSize, hud_);
        b.colors.highlighted = {1.25f, 1.25f, 1.25f, 1.0f};  // the gaze is on it
        return b;
    }

  private:
    game::UIControl* hud_;
};

}  // namespace

void buildRideHeadset(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    auto log = eng::logger("vr");
    auto* store = eng::current<eng::SettingsStore>();
    const bool headset = store && store->getInt(game::keys::kVr, game::keys::kVrDefault) == 1;
    game::UIControl* hud = ctx.hud;
    Builder ui(host, hud);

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

    // The read-outs: low in front of the rider, like a dashboard seen through the visor.
    auto& dash = rig.addCanvas("HeadsetHud", {0.0f, -0.5f, 2.0f}, {720.0f, 250.0f}, kUnitsPerMetre,
                               false, &vrUI)
                     .gameObject();
    {
        auto& fuel = ui.panel("vrFuelPanel", dash, {0.0f, 1.0f}, {230.0f, 96.0f}, {0.0f, 0.0f});
        ui.label("vrFuelCaption", fuel, {0.5f, 1.0f}, {210.0f, 30.0f}, {0.0f, -6.0f}, "FUEL", 22.0f,
                 kCaption);
        auto& fuelBar =
            ui.bar("vrFuelSlider", fuel, {0.0f, 0.0f}, {140.0f, 16.0f}, {14.0f, 24.0f}, kFuel, 100);
        auto& fuelText = ui.label("vrTxtFuel", fuel, {1.0f, 0.0f}, {66.0f, 44.0f}, {-10.0f, 10.0f},
                                  "100", 32.0f, kText, eng::TextAnchor::MiddleRight);

        auto& score = ui.panel("vrScorePanel", dash, {0.5f, 1.0f}, {220.0f, 96.0f}, {0.0f, 0.0f});
        ui.label("vrScoreCaption", score, {0.5f, 1.0f}, {200.0f, 30.0f}, {0.0f, -6.0f}, "SCORE",
                 22.0f, kCaption);
        auto& scoreText =
            ui.label("vrTxtScore", score, {0.5f, 0.0f}, {200.0f, 54.0f}, {0.0f, 6.0f}, "0", 46.0f);

        auto& speed = ui.panel("vrSpeedPanel", dash, {1.0f, 1.0f}, {230.0f, 96.0f}, {0.0f, 0.0f});
        ui.label("vrSpeedCaption", speed, {0.5f, 1.0f}, {210.0f, 30.0f}, {0.0f, -6.0f},
                 "KM/H    KM", 22.0f, kCaption);
        auto& speedText =
            ui.label("vrTxtSpeed", speed, {0.0f, 0.0f}, {110.0f, 54.0f}, {6.0f, 6.0f}, "0", 42.0f);
        auto& distanceText = ui.label("vrTxtDistance", speed, {1.0f, 0.0f}, {110.0f, 54.0f},
                                      {-6.0f, 6.0f}, "0", 42.0f);

        auto& nitro = ui.panel("vrNitroPanel", dash, {0.5f, 0.0f}, {420.0f, 50.0f}, {0.0f, 60.0f});
        ui.label("vrNitroCaption", nitro, {0.0f, 0.5f}, {70.0f, 40.0f}, {12.0f, 0.0f}, "NOS", 24.0f,
                 kNitro, eng::TextAnchor::MiddleLeft);
        auto& nitroBar = ui.bar("VRNitroSlider", nitro, {0.0f, 0.5f}, {310.0f, 16.0f},
                                {90.0f, 0.0f}, kNitro, 100);

        auto& message = ui.panel("vrMessage", dash, {0.5f, 0.0f}, {360.0f, 50.0f}, {0.0f, 0.0f},
                                 {0, 0, 0, 0.6f});
        auto& messageText = ui.label("vrMessageText", message, {0.5f, 0.5f}, {340.0f, 44.0f},
                                     {0.0f, 0.0f}, "", 30.0f, kGold);
        message.setActive(false);

        if (hud) {
            readouts.labels = {{hud->txtFuel, &fuelText},
                               {hud->txtScore, &scoreText},
                               {hud->txtSpeed, &speedText},
                               {hud->txtDistance, &distanceText},
                               {hud->coinMessageText, &messageText}};
            readouts.sliders = {{hud->fuelSlider, &fuelBar}};
            readouts.shown = {{hud->messageParent, &message}};
            if (auto* group = hud->NitrousUiParent.get()) {
                if (auto* nitrous = group->getComponent<game::NitrousIndicator>())
                    nitrous->VRNitroSlider = &nitroBar;
            }
        }
    }

    // A gaze pause button up and to the right, away from where the rider looks to ride.
    auto& side = rig.addCanvas("HeadsetPause", {0.8f, 0.68f, 1.9f}, {120.0f, 120.0f},
                               kUnitsPerMetre, false, &vrUI)
                     .gameObject();
    ui.button("btnPause", side, {0.5f, 0.5f}, {110.0f, 110.0f}, {0.0f, 0.0f}, "II", 48.0f);

    // The run-over panel, in the middle of the view.
    auto& fail = rig.addCanvas("vrLevelFail", {0.0f, 0.22f, 2.2f}, {560.0f, 380.0f}, kUnitsPerMetre,
                               false, &vrUI)
                     .gameObject();
    {
        auto& box = ui.panel("vrFailBox", fail, {0.5f, 0.5f}, {560.0f, 380.0f}, {0.0f, 0.0f},
                             {0.05f, 0.07f, 0.10f, 0.88f});
        ui.label("vrFailTitle", box, {0.5f, 1.0f}, {520.0f, 70.0f}, {0.0f, -20.0f}, "RUN OVER",
                 56.0f, kGold);
        ui.label("vrFailScoreCaption", box, {0.5f, 1.0f}, {520.0f, 30.0f}, {0.0f, -96.0f}, "SCORE",
                 22.0f, kCaption);
        auto& failScore = ui.label("vrFailScore", box, {0.5f, 1.0f}, {520.0f, 56.0f},
                                   {0.0f, -126.0f}, "0", 48.0f);
        ui.button("Restart", box, {0.5f, 0.0f}, {230.0f, 76.0f}, {-128.0f, 40.0f}, "Restart",
                  32.0f);
        ui.button("MainMenu", box, {0.5f, 0.0f}, {230.0f, 76.0f}, {128.0f, 40.0f}, "Main Menu",
                  32.0f);
        ui.label("vrFailHint", box, {0.5f, 0.0f}, {520.0f, 28.0f}, {0.0f, 6.0f},
                 "Look at a button to choose it", 20.0f, kCaption);
        if (hud) readouts.labels.emplace_back(hud->txtScore, &failScore);
    }
    fail.setActive(false);

    // The level-up panel.
    auto& levelUp = rig.addCanvas("vrLevelUp", {0.0f, 0.22f, 2.2f}, {560.0f, 220.0f},
                                  kUnitsPerMetre, false, &vrUI)
                        .gameObject();
    {
        auto& box = ui.panel("vrLevelUpBox", levelUp, {0.5f, 0.5f}, {560.0f, 220.0f}, {0.0f, 0.0f},
                             {0.05f, 0.07f, 0.10f, 0.88f});
        ui.label("vrLevelUpTitle", box, {0.5f, 0.5f}, {520.0f, 80.0f}, {0.0f, 30.0f}, "LEVEL UP",
                 60.0f, kGold);
        ui.label("vrLevelUpHint", box, {0.5f, 0.5f}, {520.0f, 40.0f}, {0.0f, -50.0f},
                 "Next ride coming up", 28.0f, kCaption);
    }
    levelUp.setActive(false);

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
