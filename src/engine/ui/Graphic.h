#pragma once
// Something a canvas draws (an image, a label): a colour, a tint the selectable widgets set,
// and whether it catches the pointer.

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

#include <glm/vec4.hpp>

namespace eng {

class Canvas;
class UiRect;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};      // base colour; alpha fades it
    bool raycastTarget = true;  // catches the pointer (and blocks what lies below)
    // A faded-out graphic lets the pointer through; an invisible hit area (a row that takes
    // clicks on its whole width) sets this to catch it at any alpha.
    bool catchesWhenClear = false;

    // The colour it draws with: colour × tint.
    glm::vec4 drawColor() const { return color * tint_; }
    // Set by a Selectable for its state (normal, highlighted, pressed, disabled).
    void setTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 tint() const { return tint_; }
    // Shorthand for the colour's alpha.
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // The element's layout rectangle (a UiRect on the same object), or null.
    UiRect* rect() const;
    // Appends its triangles in the canvas's draw space.
    virtual void populate(DrawList2D& list, const Canvas& canvas) const = 0;

  private:
    glm::vec4 tint_{1.0f};
};

}  // namespace eng
