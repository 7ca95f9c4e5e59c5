#pragma once
// Scrolls a texture of a material (its own renderer's unless one is given) by a fixed rate a
// second, for moving road surfaces and water. The offset grows without wrapping.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace game {

class scrollUv : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<scrollUv>& b);

    // Takes the renderer's material when none is set.
    void start() override;
    // Advances the offset and sets it on the material.
    void lateUpdate() override;

    glm::vec2 uvAnimationRate{1.0f, 0.0f};  // offset change a second
    std::string textureName = "_MainTex";   // texture property whose offset is set
    std::shared_ptr<eng::Material> mat;     // material to scroll; none: the renderer's
    glm::vec2 uvOffset{0.0f};               // current offset
};

}  // namespace game
