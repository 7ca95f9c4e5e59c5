/*
 * Turns the layout rectangle into draw-list geometry, cutting position and texture coordinates by
 * the same share, so that a partial fill crops the picture and does not squash it. Straight cuts
 * shrink one rectangle and go on to the shared draw at the end; the radial cut emits its own
 * triangles and returns.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

void Image::populate(DrawList2D& list, const Canvas& canvas) const {
    (void)canvas;
    const UiRect* r = rect();
    if (!r) return;
    const glm::vec4 c = drawColor();
    if (c.a <= 0.0f) return;
    Rect d = r->drawRect();
    Rect uv = uvRect;
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (fillFromEnd) {
                // The origin moves by the part cut away, before the width is scaled: width 200 at
                // f 0.25 shifts x by 150, then the width becomes 50, so the right edge stays put.
                d.x += d.width * (1 - f);
                uv.x += uv.width * (1 - f);
            }
            d.width *= f;
            uv.width *= f;
            break;
        case FillMethod::Vertical:
            if (fillFromEnd) {
                d.y += d.height * (1 - f);
                uv.y += uv.height * (1 - f);
            }
            d.height *= f;
            uv.height *= f;
            break;
        case FillMethod::Radial360: {
            if (f <= 0.0f) return;
            // A fan from the centre, clockwise from the top (counter-clockwise from the end).
            const int steps = std::max(2, static_cast<int>(std::ceil(f * 48)));
            std::vector<glm::vec2> pts{d.center()};
            std::vector<glm::vec2> uvs{uv.center()};
            for (int i = 0; i <= steps; ++i) {
                float a =
                    glm::two_pi<float>() * f * static_cast<float>(i) / static_cast<float>(steps);
                if (fillFromEnd) a = -a;
                glm::vec2 dir(std::sin(a), std::cos(a));
                // Project the direction onto the rectangle's edge.
                float k = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
                // k stretches the longer component to 1: at 45 degrees (0.707, 0.707) becomes (1,
                // 1), which maps to unit (1, 1), the corner.
                glm::vec2 unit = dir * k * 0.5f + 0.5f;
                pts.push_back(d.min() + unit * d.size());
                uvs.push_back(uv.min() + unit * uv.size());
            }
            for (std::size_t i = 1; i + 1 < pts.size(); ++i)
                list.addFan({pts[0], pts[i], pts[i + 1]}, {uvs[0], uvs[i], uvs[i + 1]}, c, texture);
            return;
        }
    }
    if (d.width <= 0 || d.height <= 0) return;
    list.addRect(d, uv, c, texture);
}

}  // namespace eng
