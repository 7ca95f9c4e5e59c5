#pragma once
// The game's emblem, drawn in code: a rider on a motorbike on a road running into a sunset,
// inside a yellow ring. Shown by the boot scene and the logo splash.

#include "engine/render/Texture.h"

#include <memory>

namespace content {

// The emblem, `size` texels square, clear outside its disc (made once per size and kept).
std::shared_ptr<eng::Texture> bootLogo(int size = 256);

}  // namespace content
