#pragma once
// What the game puts into the engine: its scenes, their templates and their assets.

#include "engine/scenes/SceneDirector.h"

namespace content {

// Registers the game's classes and scenes with the director, and its sounds with the
// engine's sound bank.
void setup(eng::SceneDirector& scenes);

}  // namespace content
