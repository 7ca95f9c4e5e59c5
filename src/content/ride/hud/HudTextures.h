#pragma once
// The HUD's pictures, drawn in code: round drive buttons in their released and pressed looks,
// the nitrous screen's edge glow and the dial face of the HUD speedometer.

#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

#include <memory>

namespace content {

class HudTextures {
  public:
    // A round button: a `fill` disc inside a light ring, clear outside; pressed is darker with
    // a thicker ring.
    static std::shared_ptr<eng::Texture> roundButton(glm::vec4 fill, bool pressed);
    // A full-screen glow of `color` that is clear in the middle and strongest at the edges.
    static std::shared_ptr<eng::Texture> edgeGlow(glm::vec4 color);
    // A ring for the speedometer's dial, clear inside and outside.
    static std::shared_ptr<eng::Texture> ring(glm::vec4 color, float inner);
};

}  // namespace content
