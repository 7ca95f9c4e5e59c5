#pragma once
// A coloured or textured rectangle (panels, icons, bars). A fill amount below 1 cuts it
// horizontally, vertically or radially, for fuel and progress bars.

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace eng {

// How a partly filled image is cut.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::shared_ptr<Texture> texture;          // null: plain colour
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};       // the texture region (a sprite in an atlas)
    FillMethod fillMethod = FillMethod::None;  // how fillAmount cuts it
    float fillAmount = 1.0f;                   // 0..1
    bool fillFromEnd = false;                  // fill from the right / top / counter-clockwise

    // Appends the (partly filled) rectangle.
    void populate(DrawList2D& list, const Canvas& canvas) const override;
};

// A plain background rectangle (an Image by another name, as scenes call it).
class Panel : public Image {};

}  // namespace eng
