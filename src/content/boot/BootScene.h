#pragma once
// The boot scene (build index 0): the consent step, then the hand-over that wakes the ad
// manager (kept for the whole run) and shows the loading bar, which loads the menu scene in the
// background. Also the logo splash scene ("logoSplash"), which shows the emblem and opens the
// menu after two seconds; the boot does not use it.

#include "engine/scenes/SceneDirector.h"

namespace content {

// The builder of the boot scene.
void buildBootScene(eng::SceneBuild& build);
// The builder of the logo splash scene.
void buildLogoSplashScene(eng::SceneBuild& build);

}  // namespace content
