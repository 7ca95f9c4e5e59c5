/*
 * Paints square RGBA pictures by formula: each public method hands a colour function of position
 * to one shared painter, which wraps it in a deferred texture and calls it once per pixel when the
 * pixels are asked for. The functions hold their colours and radii by value, since they can run
 * after the method that made them has returned. Shapes are measured in -1..1, so a circle of
 * radius 1 would touch the picture's sides.
 */
#include "content/ride/hud/HudTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace content {

namespace {

constexpr int kSize = 128;

// Clamping first keeps an out-of-range colour from overflowing the byte; the added 0.5 rounds to
// nearest, so 0.5 becomes 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A picture whose every pixel `f` paints from its position in -1..1 (x right, y up), the first
// time it is drawn (a headless ride paints none).
std::shared_ptr<eng::Texture> paint(const char* name,
                                    std::function<glm::vec4(float x, float y)> f) {
    auto texture = eng::Texture::deferred(kSize, kSize, name, [f = std::move(f)] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
        for (int j = 0; j < kSize; ++j) {
            for (int i = 0; i < kSize; ++i) {
                // Samples at pixel centres: column 0 gives about -0.992 and column 127 about
                // 0.992, so shapes stay symmetric about the middle.
                const float x = (static_cast<float>(i) + 0.5f) / kSize * 2.0f - 1.0f;
                const float y = (static_cast<float>(j) + 0.5f) / kSize * 2.0f - 1.0f;
                const glm::vec4 c = f(x, y);
                const std::size_t k = (static_cast<std::size_t>(j) * kSize + i) * 4;
                rgba[k] = byte(c.r);
                rgba[k + 1] = byte(c.g);
                rgba[k + 2] = byte(c.b);
                rgba[k + 3] = byte(c.a);
            }
        }
        return rgba;
    });
    // Keeps filtering at a border from blending in the opposite side.
    texture->wrap = eng::WrapMode::Clamp;
    return texture;
}

// 1 inside radius r, 0 outside, with a pixel-wide soft edge.
float inside(float d, float r) {
    // A pixel is 2 / kSize wide, so the factor turns distance into pixels. The ramp lies within
    // the radius: 0 at d = r, 1 one pixel further in.
    return std::clamp((r - d) * kSize * 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<eng::Texture> HudTextures::roundButton(glm::vec4 fill, bool pressed) {
    const float shade = pressed ? 0.7f : 1.0f;
    const float ringInner = pressed ? 0.78f : 0.86f;
    return paint(pressed ? "buttonPressed" : "buttonReleased", [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float alpha = inside(d, 0.98f);
        // The ring takes only its alpha from `fill`; its colour stays near white.
        if (d > ringInner) return glm::vec4(0.95f, 0.95f, 0.95f, alpha * fill.a);
        // A soft top light makes the disc read as a button.
        const float light = 0.85f + 0.15f * y;
        return glm::vec4(fill.r * shade * light, fill.g * shade * light, fill.b * shade * light,
                         alpha * fill.a);
    });
}

std::shared_ptr<eng::Texture> HudTextures::edgeGlow(glm::vec4 color) {
    return paint("edgeGlow", [=](float x, float y) {
        const float edge = std::max(std::abs(x), std::abs(y));
        // Taking the larger of |x| and |y| makes square bands. Up to 0.55 the glow is clear;
        // halfway to the border, at 0.775, it is 0.5 to the power 1.6, about 0.33.
        const float a = std::pow(std::clamp((edge - 0.55f) / 0.45f, 0.0f, 1.0f), 1.6f);
        return glm::vec4(color.r, color.g, color.b, color.a * a);
    });
}

std::shared_ptr<eng::Texture> HudTextures::ring(glm::vec4 color, float innerRadius) {
    return paint("dialRing", [=](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        // Multiplies the outer disc by the inverse of the inner one, leaving a band with both rims
        // softened.
        const float a = inside(d, 0.98f) * (1.0f - inside(d, innerRadius));
        return glm::vec4(color.r, color.g, color.b, color.a * a);
    });
}

}  // namespace content
