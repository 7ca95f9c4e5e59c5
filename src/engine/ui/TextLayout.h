#pragma once
// Lays text out in a box: lines from '\n' and (optionally) word wrap, nine alignments, glyph
// quads from a font atlas. Shared by the canvas Label and the world's TextMesh3D.

#include "engine/render/Rect.h"
#include "engine/ui/Font.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextLayout {
  public:
    // One placed glyph.
    struct Quad {
        Rect rect;  // in the box's units, y up
        Rect uv;    // in the atlas
    };
    struct Result {
        std::vector<Quad> quads;
        std::shared_ptr<Texture> texture;  // the atlas (null when the font is missing)
        glm::vec2 size{0.0f};              // the text block's width and height
    };

    // Lays out `text` at `size` units in `box`; the atlas is baked at size × pixelsPerUnit
    // pixels so the text is crisp on screen. `wrap` breaks lines at spaces to the box width.
    static Result layout(Font& font, std::string_view text, float size, float pixelsPerUnit,
                         const Rect& box, TextAnchor anchor, bool wrap, float lineSpacing = 1.0f);
    // The width and height the text takes at `size` (wrapped to `wrapWidth` when > 0).
    static glm::vec2 measure(const Font& font, std::string_view text, float size,
                             float wrapWidth = 0.0f, float lineSpacing = 1.0f);
    // The lines of the text at `size` (wrapped to `wrapWidth` when > 0).
    static std::vector<std::u32string> lines(const Font& font, std::string_view text, float size,
                                             float wrapWidth);
};

}  // namespace eng
