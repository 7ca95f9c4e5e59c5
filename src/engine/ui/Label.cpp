/*
 * Lays the text out as textured glyph quads and appends them to the draw list, once for the
 * shadow, four times for the outline and once for the text itself. Measuring and drawing share the
 * same effective size, so preferredSize agrees with what best fit chose.
 */
#include "engine/ui/Label.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace eng {

float Label::effectiveFontSize() const {
    if (!bestFit) return fontSize;
    const UiRect* r = rect();
    if (!r) return fontSize;
    const Rect box = r->canvasRect();
    const Font& font = Font::standard(bold);
    // Steps down one unit at a time and measures again: from 24 with a minimum of 8 it tries 24,
    // 23 and so on to 9, then returns 8 unmeasured, so the text may still overflow.
    for (float s = fontSize; s > bestFitMinSize; s -= 1.0f) {
        glm::vec2 m = TextLayout::measure(font, text, s, wrap ? box.width : 0.0f, lineSpacing);
        if (m.x <= box.width + 0.01f && m.y <= box.height + 0.01f) return s;
    }
    return bestFitMinSize;
}

glm::vec2 Label::preferredSize() const {
    const UiRect* r = rect();
    const float wrapW = (wrap && r) ? r->canvasRect().width : 0.0f;
    return TextLayout::measure(Font::standard(bold), text, effectiveFontSize(), wrapW, lineSpacing);
}

void Label::populate(DrawList2D& list, const Canvas& canvas) const {
    const UiRect* r = rect();
    if (!r || text.empty()) return;
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f) return;
    const Rect box = r->canvasRect();
    const float size = effectiveFontSize();
    const float scale = canvas.scaleFactor();
    // World canvases are seen from any distance: bake them at a fixed, readable resolution.
    const float pixelsPerUnit =
        canvas.renderMode == CanvasRenderMode::WorldSpace ? std::max(1.0f, 48.0f / size) : scale;
    // In world space, size 24 bakes at 48 / 24 = 2 pixels per unit, and sizes of 48 or more at 1.
    TextLayout::Result res = TextLayout::layout(Font::standard(bold), text, size, pixelsPerUnit,
                                                box, alignment, wrap, lineSpacing);
    if (!res.texture) return;
    auto emit = [&](glm::vec2 offset, glm::vec4 color) {
        for (const auto& q : res.quads) {
            Rect rr{q.rect.x + offset.x, q.rect.y + offset.y, q.rect.width, q.rect.height};
            Rect d = Rect::fromMinMax(canvas.toDrawSpace(rr.min()), canvas.toDrawSpace(rr.max()));
            list.addRect(d, q.uv, color, res.texture);
        }
    };
    // The text's alpha scales the shadow's, so both fade together: 0.5 times 0.5 gives 0.25.
    if (shadow) emit(shadowOffset, shadowColor * glm::vec4(1, 1, 1, c.a));
    if (outline) {
        const float w = outlineWidth;
        // Four diagonal copies read as an outline at HUD sizes and cost half of eight.
        const glm::vec2 offs[4] = {{w, w}, {-w, w}, {w, -w}, {-w, -w}};
        for (auto o : offs)
            emit(o, outlineColor * glm::vec4(1, 1, 1, c.a));
    }
    emit({0, 0}, c);
}

}  // namespace eng
