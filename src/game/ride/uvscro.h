#pragma once
// Scrolls two textures of one of its renderer's materials at their own rates. The offsets keep
// growing while the renderer is off; they are only applied while it is on.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace game {

class uvscro : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<uvscro>& b);

    // Advances both offsets and sets them on the material.
    void lateUpdate() override;

    std::int32_t materialIndex = 0;          // which of the renderer's materials scrolls
    glm::vec2 uvAnimationRate{1.0f, 0.0f};   // first texture's offset change a second
    glm::vec2 uvAnimationRate2{1.0f, 0.0f};  // second texture's offset change a second
    std::string textureName = "_MainTex";    // first texture property
    std::string textureName2 = "_MainTex";   // second texture property
    glm::vec2 uvOffset{0.0f};                // first texture's offset
    glm::vec2 uvOffset2{0.0f};               // second texture's offset
};

}  // namespace game
