#pragma once
// Text in the world (signs by the road, the bike's dashboard): a mesh of glyph quads facing -Z
// (read by a camera looking along +Z), drawn by a MeshRenderer on the same object with an
// unlit, transparent material. Laid out again when the text or its settings change, at the
// renderer's next ask for its mesh (drawing, its bounds), so a text never drawn costs nothing.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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

    // The material it draws with (made when the component wakes).
    const std::shared_ptr<Material>& material() const { return material_; }
    // Rebuilds the mesh now (otherwise it is made when the renderer first needs it).
    void rebuild();

    // Adds the renderer if missing and hands it the text to lay out; again when a setting
    // changed.
    void awake() override;
    void lateUpdate() override;

  private:
    void rememberSettings();
    void defer();
    std::shared_ptr<Mesh> makeMesh(Material& material) const;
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
