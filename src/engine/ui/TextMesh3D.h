#pragma once
// Text in the world (signs by the road, the bike's dashboard): a mesh of glyph quads facing -Z
// (read by a camera looking along +Z), drawn by a MeshRenderer on the same object with an
// unlit, transparent material. Rebuilt when the text or its settings change.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/TextLayout.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace eng {

class MeshRenderer;

class TextMesh3D : public Component {
  public:
    std::string text;                              // UTF-8
    float characterSize = 0.5f;                    // line height in world units
    int fontPixels = 48;                           // atlas resolution
    bool bold = true;                              // DejaVu Sans Bold
    TextAnchor anchor = TextAnchor::MiddleCenter;  // where the object's origin sits in the text
    glm::vec4 color{1.0f};                         // text colour
    float lineSpacing = 1.0f;                      // times the line height

    // The material it draws with (made on first build).
    const std::shared_ptr<Material>& material() const { return material_; }
    // Rebuilds the mesh now (done automatically when a setting changed).
    void rebuild();

    // Adds the renderer if missing; rebuilds when a setting changed.
    void awake() override;
    void lateUpdate() override;

  private:
    std::shared_ptr<Material> material_;
    std::string builtText_;
    float builtSize_ = -1.0f;
    int builtPixels_ = 0;
    bool builtBold_ = false;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
    glm::vec4 builtColor_{-1.0f};
    float builtSpacing_ = -1.0f;
};

}  // namespace eng
