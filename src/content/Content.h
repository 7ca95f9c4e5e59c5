#pragma once
// What the game puts into the engine: its scenes, their templates and their assets.

#include "engine/scenes/SceneDirector.h"

namespace content {

// Registers the game's classes and scenes with the director.
void setup(eng::SceneDirector& scenes);

}  // namespace content
