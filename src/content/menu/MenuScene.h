#pragma once
// The menu scene "MainMenu" (build index 1, also "mainMenu"). For now it is the title screen of
// the loop: the coin balance, the best score and "Play", which starts a ride; the garage, the
// shop and the mode selection take their places here as they are built.

#include "engine/scenes/SceneDirector.h"

namespace content {

// The builder registered with the scene director.
void buildMenuScene(eng::SceneBuild& build);

}  // namespace content
