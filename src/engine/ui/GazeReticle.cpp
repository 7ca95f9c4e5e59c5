/*
 * Draws a gaze pointer as flat-coloured fans and quads: a rimmed dot, and around it a ring showing
 * how far the dwell has gone. populate asks shownProgress for the share, which in turn looks up
 * the gaze module on each call, so nothing about the dwell is stored here.
 */
#include "engine/ui/GazeReticle.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// Segments of a full circle.
constexpr int kSegments = 32;

void addDisc(DrawList2D& list, glm::vec2 c, float radius, glm::vec4 color) {
    std::vector<glm::vec2> corners;
    std::vector<glm::vec2> uvs;
    for (int i = 0; i < kSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
        corners.push_back(c + radius * glm::vec2(std::cos(a), std::sin(a)));
        // Every corner samples the same texture point, so the disc gets one even colour.
        uvs.emplace_back(0.5f, 0.5f);
    }
    list.addFan(corners, uvs, color);
}

// An arc of the ring from the top, clockwise, over `share` of the circle.
void addArc(DrawList2D& list, glm::vec2 c, float radius, float width, float share,
            glm::vec4 color) {
    // Segments follow the share, so their length stays about even: 0.25 gives 8, and a sliver of
    // 0.01 still gets 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSegments * share)));
    const float inner = radius - width * 0.5f;
    const float outer = radius + width * 0.5f;
    const glm::vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < steps; ++i) {
        // Starts at 90 degrees and subtracts, which runs clockwise with y up. For a share of 0.25
        // the first segment spans 90 to 78.75 degrees, and the next begins where it ends.
        const float a0 = glm::half_pi<float>() - glm::two_pi<float>() * share * i / steps;
        const float a1 = glm::half_pi<float>() - glm::two_pi<float>() * share * (i + 1) / steps;
        const glm::vec2 d0(std::cos(a0), std::sin(a0));
        const glm::vec2 d1(std::cos(a1), std::sin(a1));
        const glm::vec2 q[4] = {c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner};
        list.addQuad(q, uv, color);
    }
}

}  // namespace

GazeInputModule* GazeReticle::module() const {
    // A module set by hand wins over the one on the current event system.
    if (auto* g = gaze.get()) return g;
    auto* events = EventSystem::current(&host());
    return events ? events->getComponent<GazeInputModule>() : nullptr;
}

float GazeReticle::shownProgress() const {
    auto* g = module();
    if (!g || !g->isActiveAndEnabled() || !g->target()) return 0.0f;
    // The dwell count may run past the dwell time; clamping keeps the arc from overlapping itself.
    return std::clamp(g->progress(), 0.0f, 1.0f);
}

void GazeReticle::populate(DrawList2D& list, const Canvas& canvas) const {
    (void)canvas;
    const UiRect* r = rect();
    const glm::vec2 c = r ? r->drawRect().center() : glm::vec2(0.0f);
    const glm::vec4 base = drawColor();
    // A dark rim keeps the dot visible on a bright sky.
    addDisc(list, c, dotRadius * 1.5f, {0.0f, 0.0f, 0.0f, 0.45f * base.a});
    addDisc(list, c, dotRadius, base);
    const float p = shownProgress();
    if (p > 0.0f) {
        // A full dark track, 0.75 units wider on each side than the fill. It goes first so the
        // fill lies on top.
        addArc(list, c, ringRadius, ringWidth + 1.5f, 1.0f, {0.0f, 0.0f, 0.0f, 0.35f * base.a});
        // Scaling by the base alpha fades the ring together with the dot.
        addArc(list, c, ringRadius, ringWidth, p, ringColor * glm::vec4(1, 1, 1, base.a));
    }
}

}  // namespace eng
