// The HUD's read-outs: the fuel gauge, the score, the distance, the speedometer, the nitrous
// gauge, the overtake message, the low-fuel warning, and the pause and camera buttons.

#include "content/ride/hud/HudNeedleDial.h"
#include "content/ride/hud/HudTextures.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/tweens.h"

namespace content::ridehud {

eng::GameObject& buildReadouts(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud,
                               eng::GameObject& wave) {
    eng::FrameHost& host = root.host();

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
    return lowFuel;
}

}  // namespace content::ridehud
