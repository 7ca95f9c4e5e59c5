#pragma once
// Text on a canvas in DejaVu Sans (regular or bold): size in canvas units, nine alignments,
// optional word wrap, best fit (shrinks to fit its rectangle), outline and drop shadow.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <glm/vec2.hpp>

#include <string>

namespace eng {

class Label : public Graphic {
  public:
    // Labels let the pointer through by default (to the button under them).
    Label() { raycastTarget = false; }
    explicit Label(std::string t, float size = 24.0f) : text(std::move(t)), fontSize(size) {
        raycastTarget = false;
    }

    std::string text;                                 // UTF-8
    float fontSize = 24.0f;                           // canvas units
    bool bold = false;                                // DejaVu Sans Bold
    TextAnchor alignment = TextAnchor::MiddleCenter;  // where the text sits in the rectangle
    bool wrap = false;                                // break lines at the rectangle's width
    float lineSpacing = 1.0f;                         // times the font's line height
    bool bestFit = false;                             // shrink (down to bestFitMinSize) to fit
    float bestFitMinSize = 8.0f;                      // smallest size best fit goes to
    bool outline = false;                             // draw an outline
    glm::vec4 outlineColor{0, 0, 0, 1};               // the outline's colour
    float outlineWidth = 1.5f;                        // canvas units
    bool shadow = false;                              // draw a drop shadow
    glm::vec4 shadowColor{0, 0, 0, 0.5f};             // the shadow's colour
    glm::vec2 shadowOffset{2.0f, -2.0f};              // canvas units

    // The size the text is drawn at (fontSize, or less with best fit).
    float effectiveFontSize() const;
    // The text block's size at the effective size, canvas units.
    glm::vec2 preferredSize() const;

    // Appends shadow, outline and text glyphs.
    void populate(DrawList2D& list, const Canvas& canvas) const override;
};

}  // namespace eng
