#include "content/boot/BootLogo.h"

#include "content/Palette.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace content {

namespace {

using glm::vec2;
using glm::vec4;

// Distance from p to the segment a-b.
float segment(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Coverage of a shape whose signed distance is d (negative inside), smoothed over `aa`.
float cover(float d, float aa) {
    return std::clamp(0.5f - d / aa, 0.0f, 1.0f);
}

// Paints `c` over `dst` with coverage `a`.
vec4 blend(vec4 dst, vec4 c, float a) {
    a *= c.a;
    vec4 out;
    out.r = dst.r + (c.r - dst.r) * a;
    out.g = dst.g + (c.g - dst.g) * a;
    out.b = dst.b + (c.b - dst.b) * a;
    out.a = dst.a + (1.0f - dst.a) * a;
    return out;
}

vec4 emblemAt(vec2 p, float aa) {
    constexpr vec4 kSkyTop{0.10f, 0.13f, 0.30f, 1};
    constexpr vec4 kSkyLow{0.95f, 0.45f, 0.25f, 1};
    constexpr vec4 kSun{1.0f, 0.80f, 0.25f, 1};
    constexpr vec4 kGround{0.12f, 0.16f, 0.14f, 1};
    constexpr vec4 kRoad{0.25f, 0.26f, 0.30f, 1};
    constexpr vec4 kLine{1.0f, 0.85f, 0.2f, 1};
    constexpr vec4 kRing = palette::kLaneYellow;
    constexpr vec4 kInk{0.05f, 0.06f, 0.09f, 1};
    constexpr float kHorizon = -0.02f;

    const float r = glm::length(p);
    constexpr float kDisc = 0.47f;
    vec4 c{0, 0, 0, 0};
    if (r > kDisc + aa) return c;

    // Sky and sunset.
    const float h = std::clamp((p.y - kHorizon) / 0.45f, 0.0f, 1.0f);
    vec4 sky = glm::mix(kSkyLow, kSkyTop, std::sqrt(h));
    c = sky;
    c = blend(c, kSun, cover(glm::length(p - vec2(0, kHorizon)) - 0.17f, aa));
    // Ground and the road narrowing to the horizon.
    c = blend(c, kGround, cover(p.y - kHorizon, aa));
    const float depth = std::clamp((kHorizon - p.y) / (kHorizon + 0.5f), 0.0f, 1.0f);
    const float halfWidth = 0.01f + depth * 0.36f;
    c = blend(c, kRoad, cover(std::abs(p.x) - halfWidth, aa) * cover(p.y - kHorizon, aa));
    // Centre dashes, longer as they come nearer.
    const float dashPhase = std::fmod(std::sqrt(depth) * 6.0f, 1.0f);
    if (dashPhase < 0.5f && p.y < kHorizon)
        c = blend(c, kLine, cover(std::abs(p.x) - (0.004f + depth * 0.018f), aa));

    // The rider: wheels, frame, rider, all in ink with a light rim. Outside the box round it
    // (its parts' reach plus the rim and the smoothing) neither paints anything.
    const float reach = 0.012f + aa;
    if (p.x > -0.267f - reach && p.x < 0.277f + reach && p.y > -0.347f - reach &&
        p.y < 0.15f + reach) {
        const vec2 rear{-0.16f, -0.24f};
        const vec2 front{0.17f, -0.24f};
        float d = std::abs(glm::length(p - rear) - 0.085f) - 0.022f;
        d = std::min(d, std::abs(glm::length(p - front) - 0.085f) - 0.022f);
        d = std::min(d, segment(p, rear, vec2(-0.02f, -0.13f)) - 0.028f);  // swing arm, frame
        d = std::min(d, segment(p, vec2(-0.12f, -0.12f), vec2(0.10f, -0.10f)) - 0.045f);  // tank
        d = std::min(d, segment(p, vec2(0.10f, -0.08f), front) - 0.02f);                  // fork
        d = std::min(d, segment(p, vec2(0.09f, -0.05f), vec2(0.14f, -0.02f)) - 0.015f);   // bars
        d = std::min(d, segment(p, vec2(-0.07f, -0.07f), vec2(0.02f, 0.05f)) - 0.045f);   // back
        d = std::min(d, segment(p, vec2(0.02f, 0.04f), vec2(0.12f, -0.02f)) - 0.022f);    // arm
        d = std::min(d, segment(p, vec2(-0.07f, -0.10f), vec2(0.02f, -0.17f)) - 0.03f);   // leg
        d = std::min(d, glm::length(p - vec2(0.06f, 0.10f)) - 0.05f);                     // helmet
        c = blend(c, kRing, cover(d - 0.012f, aa));
        c = blend(c, kInk, cover(d, aa));
    }

    // The ring, and the disc's edge.
    c = blend(c, kRing, cover(std::abs(r - (kDisc - 0.025f)) - 0.025f, aa));
    c.a *= cover(r - kDisc, aa);
    return c;
}

}  // namespace

std::shared_ptr<eng::Texture> bootLogo(int size) {
    static std::map<int, std::shared_ptr<eng::Texture>> made;
    size = std::clamp(size, 16, 1024);
    if (auto it = made.find(size); it != made.end()) return it->second;
    // Painted when first drawn: a headless boot never paints it.
    auto texture = eng::Texture::deferred(size, size, "BootLogo", [size] {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
        const float aa = 1.5f / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Rows are bottom-up, so y grows upwards as in the drawing.
                const vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f,
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f};
                const vec4 c = emblemAt(p, aa);
                auto* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                for (int k = 0; k < 4; ++k)
                    px[k] =
                        static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            }
        }
        return rgba;
    });
    texture->wrap = eng::WrapMode::Clamp;
    made[size] = texture;
    return texture;
}

}  // namespace content
