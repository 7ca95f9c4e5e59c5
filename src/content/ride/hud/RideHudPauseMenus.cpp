// The HUD's pause menus: the normal one and the one headset mode uses (it switches to the normal
// canvas for it).

#include "content/ride/hud/HudMenuNavigation.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/hud/UIControl.h"

namespace content::ridehud {

void buildPauseMenus(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud) {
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
}

}  // namespace content::ridehud
