#pragma once
// The menu scene "MainMenu" is built in parts that share this context:
//   MenuScene.cpp      camera, canvas, event system, the coin balance strip, the main menu, the
//                      mode selection with its control-type dialogs and ride loading panels;
//                      then it calls the parts below and wires the screens to each other
//   GarageScreens.cpp  the garage with its 3D showcase stage, purchase popup and dialogs, the
//                      coin-pack and promotion screens and the rewarded-video panel
//   ShopScreens.cpp    the item shop (a small 3D stage whose buttons are hit by rays)
//   MenuExtras.cpp     the headset-mode toggles, the gamepad label and the leaderboard button
//   SettingsScreen.cpp the settings screen (sound, steering, headset mode) and its menu button
// Every screen object is a child of `canvas` (or, for 3D stages, a root object) and is hidden
// unless it is the screen shown first (the main menu).

#include "engine/core/FrameHost.h"

namespace eng {
class Camera;
class Label;
}  // namespace eng

namespace game {
class TotalCoins;
}  // namespace game

namespace content::menu {

struct MenuSceneContext {
    eng::FrameHost& host;
    eng::GameObject* canvas = nullptr;         // the screen canvas (1280x720 reference)
    eng::Camera* camera = nullptr;             // the scene's camera (also the shop's ray camera)
    game::TotalCoins* wallet = nullptr;        // the coin balance shown above every screen
    eng::GameObject* mainMenu = nullptr;       // made by MenuScene
    eng::GameObject* modeSelection = nullptr;  // made by MenuScene
    eng::GameObject* controlDial = nullptr;    // control-type dialog, normal mode (MenuScene)
    eng::GameObject* vrControlDial = nullptr;  // control-type dialog, headset mode (MenuScene)
    eng::GameObject* garage = nullptr;         // the garage screen, made by GarageScreens
    eng::GameObject* showcase = nullptr;       // the garage's 3D stage, made by GarageScreens
    eng::GameObject* store = nullptr;          // the item shop, made by ShopScreens
};

// The parts; see the list above. MenuScene makes the main menu and mode selection first, then
// calls these, then wires its own screens to what they made.
void buildGarageScreens(MenuSceneContext& ctx);
void buildShopScreens(MenuSceneContext& ctx);
void buildMenuExtras(MenuSceneContext& ctx);
void buildSettingsScreen(MenuSceneContext& ctx);

}  // namespace content::menu
