#pragma once
// The layout rectangle of a UI element, like Unity's RectTransform: anchors in the parent's
// rectangle (0..1), a pivot, a size delta and an anchored position, in canvas units (y up).
// Rectangles are computed on demand from the Screen size, so they follow the window and work
// headless.

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <glm/vec2.hpp>

namespace eng {

class Canvas;

class UiRect : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};         // lower-left anchor in the parent, 0..1
    glm::vec2 anchorMax{0.5f, 0.5f};         // upper-right anchor in the parent, 0..1
    glm::vec2 pivot{0.5f, 0.5f};             // the point that anchoredPosition places, 0..1
    glm::vec2 sizeDelta{100.0f, 100.0f};     // size beyond the anchors' span, canvas units
    glm::vec2 anchoredPosition{0.0f, 0.0f};  // pivot offset from the anchors' reference point
    glm::vec2 scale{1.0f, 1.0f};             // scales the element and its children about the pivot

    // Fills the parent (anchors 0..1, no size delta), inset by `inset` on every side.
    void stretch(float inset = 0.0f);
    // Anchors at one point of the parent with a fixed size, placed at `position` from it.
    void anchorAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0},
                  glm::vec2 pivotAt = {0.5f, 0.5f});

    // The canvas this element belongs to (the nearest Canvas on it or an ancestor), or null.
    Canvas* canvas() const;
    // The rectangle in canvas units, scales applied (origin at the canvas's lower-left; world
    // canvases are centred on their pivot).
    Rect canvasRect() const;
    // The rectangle in window pixels, origin bottom-left (world canvases: the box around the
    // projected corners, as the canvas's camera sees it).
    Rect screenRect() const;
    // The rectangle in the canvas's draw space: pixels for screen canvases, canvas units for
    // world canvases.
    Rect drawRect() const;

  private:
    // The unscaled local rectangle and the mapping from local units to canvas units.
    struct Space {
        Rect local;
        glm::vec2 mulToCanvas{1.0f};
        glm::vec2 addToCanvas{0.0f};
    };
    Space space() const;
    friend class Canvas;
};

}  // namespace eng
