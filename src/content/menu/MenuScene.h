#pragma once
// The menu scene "MainMenu" (build index 1, also "mainMenu"): the main menu with the wallet
// strip and the best score, the garage, the item shop, the mode selection with its control-type
// dialogs and the ride loading panels. The parts are listed in MenuSceneContext.h.

#include "engine/scenes/SceneDirector.h"

namespace content {

// The builder registered with the scene director.
void buildMenuScene(eng::SceneBuild& build);

}  // namespace content
