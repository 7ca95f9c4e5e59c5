/*
 * Holds one chosen and one automatic scale for the whole program, where a choice above zero wins,
 * and turns a scale into a pixel size.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float gChosen = 0.0f;  // 0: none chosen
float gAutomatic = RenderScale::kMax;
}  // namespace

float RenderScale::clamp(float scale) {
    // Infinities go to the nearer limit, while a value that is not a number gives kMax.
    if (!std::isfinite(scale)) return std::isnan(scale) ? kMax : (scale > 0 ? kMax : kMin);
    return std::clamp(scale, kMin, kMax);
}

float RenderScale::current() {
    return gChosen > 0.0f ? gChosen : gAutomatic;
}

bool RenderScale::chosen() {
    return gChosen > 0.0f;
}

void RenderScale::choose(float scale) {
    // Clamping gives at least kMin, so a real choice never equals the 0 that means none.
    gChosen = std::isnan(scale) ? 0.0f : clamp(scale);
}

void RenderScale::clearChoice() {
    gChosen = 0.0f;
}

float RenderScale::automatic() {
    return gAutomatic;
}

void RenderScale::setAutomatic(float scale) {
    gAutomatic = clamp(scale);
}

glm::ivec2 RenderScale::targetSize(int width, int height, float scale) {
    const float s = clamp(scale);
    auto side = [s](int n) {
        // A side of 1001 at 0.75 is 750.75, which rounds to 751.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(n, 1)) * s)));
    };
    return {side(width), side(height)};
}

void RenderScale::reset() {
    gChosen = 0.0f;
    gAutomatic = kMax;
}

}  // namespace eng
