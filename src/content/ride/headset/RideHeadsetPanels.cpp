// The headset canvases: the read-outs in front of the rider, the gaze pause button, and the
// run-over and level-up panels.

#include "content/ride/headset/HeadsetReadouts.h"
#include "content/ride/headset/HeadsetRunOverScore.h"
#include "content/ride/headset/RideHeadsetParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"

namespace content::headset {

// Builds the dash on a canvas of 720 by 250 units, which at 400 units per metre is 1.8 by 0.625 m.
// The widgets that change are kept as references and paired with the HUD's own at the end, so they
// must exist by then. With a null hud the dash is still built but keeps its starting texts.
void buildHeadsetDash(HeadsetBuilder& ui, eng::HeadsetRig& rig, eng::GameObject& vrUI,
                      game::UIControl* hud, HeadsetReadouts& readouts) {
    // The read-outs: low in front of the rider, like a dashboard seen through the visor.
    auto& dash = rig.addCanvas("HeadsetHud", {0.0f, -0.5f, 2.0f}, {720.0f, 250.0f}, kUnitsPerMetre,
                               false, &vrUI)
                     .gameObject();
    {
        // The three top panels are anchored left, middle and right: 230 + 220 + 230 takes 680 of
        // the 720 units and leaves 40 for gaps.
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
        // One caption serves both figures: the spaces hold KM/H over the speed and KM over the
        // distance, so a new font size shifts them.
        ui.label("vrSpeedCaption", speed, {0.5f, 1.0f}, {210.0f, 30.0f}, {0.0f, -6.0f},
                 "KM/H    KM", 22.0f, kCaption);
        auto& speedText =
            ui.label("vrTxtSpeed", speed, {0.0f, 0.0f}, {110.0f, 54.0f}, {6.0f, 6.0f}, "0", 42.0f);
        auto& distanceText = ui.label("vrTxtDistance", speed, {1.0f, 0.0f}, {110.0f, 54.0f},
                                      {-6.0f, 6.0f}, "0", 42.0f);

        // This panel and the message panel are both 50 high and placed from the bottom edge, so
        // the 60 here leaves 10 units between them.
        auto& nitro = ui.panel("vrNitroPanel", dash, {0.5f, 0.0f}, {420.0f, 50.0f}, {0.0f, 60.0f});
        ui.label("vrNitroCaption", nitro, {0.0f, 0.5f}, {70.0f, 40.0f}, {12.0f, 0.0f}, "NOS", 24.0f,
                 kNitro, eng::TextAnchor::MiddleLeft);
        auto& nitroBar = ui.bar("VRNitroSlider", nitro, {0.0f, 0.5f}, {310.0f, 16.0f},
                                {90.0f, 0.0f}, kNitro, 100);

        auto& message = ui.panel("vrMessage", dash, {0.5f, 0.0f}, {360.0f, 50.0f}, {0.0f, 0.0f},
                                 {0, 0, 0, 0.6f});
        auto& messageText = ui.label("vrMessageText", message, {0.5f, 0.5f}, {340.0f, 44.0f},
                                     {0.0f, 0.0f}, "", 30.0f, kGold);
        // Stays hidden until the shown pair finds messageParent active. Labels are copied before
        // that check, so the text is in place when the panel appears.
        message.setActive(false);

        if (hud) {
            // The pairs take what the HUD's fields hold now, so those must be set before this
            // runs.
            readouts.labels = {{hud->txtFuel, &fuelText},
                               {hud->txtScore, &scoreText},
                               {hud->txtSpeed, &speedText},
                               {hud->txtDistance, &distanceText},
                               {hud->coinMessageText, &messageText}};
            readouts.sliders = {{hud->fuelSlider, &fuelBar}};
            readouts.shown = {{hud->messageParent, &message}};
            // The nitrous bar is not in the sliders list: the HUD's indicator gets a pointer to it
            // instead.
            if (auto* group = hud->NitrousUiParent.get()) {
                if (auto* nitrous = group->getComponent<game::NitrousIndicator>())
                    nitrous->VRNitroSlider = &nitroBar;
            }
        }
    }
}

void buildHeadsetPause(HeadsetBuilder& ui, eng::HeadsetRig& rig, eng::GameObject& vrUI) {
    // A gaze pause button up and to the right, away from where the rider looks to ride.
    auto& side = rig.addCanvas("HeadsetPause", {0.8f, 0.68f, 1.9f}, {120.0f, 120.0f},
                               kUnitsPerMetre, false, &vrUI)
                     .gameObject();
    // The object's name is what the HUD's click handler acts on, so renaming it breaks the button.
    ui.button("btnPause", side, {0.5f, 0.5f}, {110.0f, 110.0f}, {0.0f, 0.0f}, "II", 48.0f);
}

// Returns the canvas root, which the caller hands to vrConfig. If the canvas is centred on its
// position, its 380 units are 0.95 m and its foot is at 0.3 - 0.475 = -0.175, just above the
// dash's top at -0.5 + 0.3125 = -0.1875; a taller panel has to move up.
eng::GameObject& buildHeadsetRunOver(HeadsetBuilder& ui, eng::HeadsetRig& rig,
                                     eng::GameObject& vrUI) {
    // The run-over panel, in the middle of the view and high enough that its foot stays clear of
    // the dashboard's read-outs below it.
    auto& fail = rig.addCanvas("vrLevelFail", {0.0f, 0.3f, 2.2f}, {560.0f, 380.0f}, kUnitsPerMetre,
                               false, &vrUI)
                     .gameObject();
    {
        auto& box = ui.panel("vrFailBox", fail, {0.5f, 0.5f}, {560.0f, 380.0f}, {0.0f, 0.0f}, kBox);
        ui.label("vrFailTitle", box, {0.5f, 1.0f}, {520.0f, 70.0f}, {0.0f, -20.0f}, "RUN OVER",
                 56.0f, kGold);
        ui.label("vrFailScoreCaption", box, {0.5f, 1.0f}, {520.0f, 30.0f}, {0.0f, -96.0f}, "SCORE",
                 22.0f, kCaption);
        auto& failScore = ui.label("vrFailScore", box, {0.5f, 1.0f}, {520.0f, 56.0f},
                                   {0.0f, -126.0f}, "0", 48.0f);
        // Centres 256 apart and widths of 230 leave 26 units between the two buttons, so a gaze
        // can't rest on both.
        ui.button("Restart", box, {0.5f, 0.0f}, {230.0f, 76.0f}, {-128.0f, 40.0f}, "Restart",
                  32.0f);
        ui.button("MainMenu", box, {0.5f, 0.0f}, {230.0f, 76.0f}, {128.0f, 40.0f}, "Main Menu",
                  32.0f);
        ui.label("vrFailHint", box, {0.5f, 0.0f}, {520.0f, 28.0f}, {0.0f, 6.0f},
                 "Look at a button to choose it", 20.0f, kCaption);
        // Sits on the root rather than the box, so activating the returned object is what writes
        // the score over the "0".
        fail.addComponent<HeadsetRunOverScore>().score = &failScore;
    }
    fail.setActive(false);
    return fail;
}

// Has no buttons, so nothing here reaches the HUD's click handler. It shares the run-over panel's
// depth and overlaps its place, so the two should not be shown together.
eng::GameObject& buildHeadsetLevelUp(HeadsetBuilder& ui, eng::HeadsetRig& rig,
                                     eng::GameObject& vrUI) {
    // The level-up panel.
    auto& levelUp = rig.addCanvas("vrLevelUp", {0.0f, 0.22f, 2.2f}, {560.0f, 220.0f},
                                  kUnitsPerMetre, false, &vrUI)
                        .gameObject();
    {
        auto& box =
            ui.panel("vrLevelUpBox", levelUp, {0.5f, 0.5f}, {560.0f, 220.0f}, {0.0f, 0.0f}, kBox);
        ui.label("vrLevelUpTitle", box, {0.5f, 0.5f}, {520.0f, 80.0f}, {0.0f, 30.0f}, "LEVEL UP",
                 60.0f, kGold);
        ui.label("vrLevelUpHint", box, {0.5f, 0.5f}, {520.0f, 40.0f}, {0.0f, -50.0f},
                 "Next ride coming up", 28.0f, kCaption);
    }
    levelUp.setActive(false);
    return levelUp;
}

}  // namespace content::headset
