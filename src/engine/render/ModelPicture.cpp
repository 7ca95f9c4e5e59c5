/*
 * Draws a model into a texture with a small software rasterizer. A first pass over the renderers
 * turns their opaque faces into view-space triangles with one lit colour each and gathers the
 * outline of them all. That outline has to be complete before the second pass, which scales the
 * triangles to a grid finer than the picture and keeps the nearest face at each sample. The last
 * pass averages each block of samples into one texel, which smooths the edges.
 */
#include "engine/render/ModelPicture.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace eng {

namespace {

// Texels drawn per picture texel along each axis: the edges are smoothed by averaging them.
constexpr int kSamples = 3;

// Later, x and y are overwritten with sample-grid coordinates, while z stays in view units for the
// depth test.
struct Triangle {
    glm::vec3 p[3];  // view space: x right, y up, z away from the eye
    glm::vec4 color;
};

// Twice the signed area of the triangle a, b, (x, y), positive when the point lies left of a to b
// with y up. For a = (0,0), b = (4,0) and the point (0,3) it gives 4 * 3 = 12.
float edge(const glm::vec3& a, const glm::vec3& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

}  // namespace

// The view and sun directions in the style need a length above zero, as both are normalized here.
std::shared_ptr<Texture> drawModelPicture(const GameObject& root, const ModelPictureStyle& style) {
    const int w = std::max(1, style.width);
    const int h = std::max(1, style.height);
    const glm::vec3 forward = -glm::normalize(style.viewFrom);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    // Looking straight up or down makes the cross product with the Y axis vanish, so the X axis
    // stands in for it.
    right = glm::length(right) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    const glm::vec3 sun = glm::normalize(style.sunFrom);

    // The model's faces in view space, each with its lit colour.
    std::vector<Triangle> tris;
    // The limits start inside out, so the first point sets both corners.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        // Asking for the mesh makes one that is still pending, so even a model that was never
        // drawn appears in the picture.
        if (!r->enabled() || !r->mesh()) continue;
        const Mesh& mesh = *r->mesh();
        const glm::mat4& world = r->gameObject().transform().localToWorld();
        for (std::size_t s = 0; s < mesh.submeshCount(); ++s) {
            const Material* material = r->materialFor(s);
            // Each sample keeps only its nearest face and nothing is blended, so a see-through
            // face would hide what is behind it.
            if (material && material->transparent) continue;
            const glm::vec4 tint = material ? material->color() : glm::vec4(1);
            const bool unlit = material && material->unlit;
            const SubMesh sub = mesh.submesh(s);
            // An incomplete triangle at the end is left out: 7 indices give two triangles.
            for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount;
                 i += 3) {
                Triangle t;
                glm::vec3 wp[3];
                glm::vec4 color(0);
                bool valid = true;
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t v = mesh.indices[i + static_cast<std::uint32_t>(k)];
                    // One index past the positions drops the whole triangle before it can touch
                    // the outline.
                    if (v >= mesh.positions.size()) {
                        valid = false;
                        break;
                    }
                    wp[k] = glm::vec3(world * glm::vec4(mesh.positions[v], 1.0f));
                    t.p[k] = {glm::dot(wp[k], right), glm::dot(wp[k], up),
                              glm::dot(wp[k], forward)};
                    color += v < mesh.colors.size() ? mesh.colors[v] : glm::vec4(1);
                }
                if (!valid) continue;
                glm::vec3 n = glm::cross(wp[1] - wp[0], wp[2] - wp[0]);
                // A face without area has no normal to light it by.
                if (glm::length(n) < 1e-9f) continue;
                n = glm::normalize(n);
                // Turning the normal to the eye makes the lighting independent of winding; faces
                // seen from behind are drawn too.
                if (glm::dot(n, forward) > 0) n = -n;  // the side the eye sees
                // With ambient 0.45, a face whose normal has a dot product of 0.5 with the sun
                // gets 0.45 + 0.55 * 0.5 = 0.725, and one turned away keeps 0.45.
                const float light = unlit ? 1.0f
                                          : style.ambient + (1.0f - style.ambient) *
                                                                std::max(0.0f, glm::dot(n, sun));
                // The sum of three vertex colours becomes their mean, giving one flat colour per
                // face; its alpha is replaced by 1 below.
                const glm::vec4 base = color / 3.0f * tint;
                t.color = {glm::vec3(base) * light, 1.0f};
                for (const auto& p : t.p) {
                    lo = glm::min(lo, glm::vec2(p));
                    hi = glm::max(hi, glm::vec2(p));
                }
                tris.push_back(t);
            }
        }
    }

    const int sw = w * kSamples;
    const int sh = h * kSamples;
    std::vector<glm::vec4> color(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh),
                                 style.backdrop);
    std::vector<float> depth(color.size(), std::numeric_limits<float>::max());
    if (!tris.empty()) {
        // Fit the model's outline into the picture, keeping its proportions.
        const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-4f));
        // A margin of 0.08 leaves 0.84 of each side; the clamp keeps at least a tenth, so the
        // scale stays above zero.
        const float room = 1.0f - 2.0f * std::clamp(style.margin, 0.0f, 0.45f);
        // The smaller of the two scales lets the model fit both ways without stretching.
        const float scale = std::min(static_cast<float>(sw) * room / size.x,
                                     static_cast<float>(sh) * room / size.y);
        const glm::vec2 centre = (lo + hi) * 0.5f;
        const glm::vec2 mid(static_cast<float>(sw) * 0.5f, static_cast<float>(sh) * 0.5f);
        for (auto& t : tris) {
            for (auto& p : t.p) {
                const glm::vec2 q = (glm::vec2(p) - centre) * scale + mid;
                p.x = q.x;
                p.y = q.y;
            }
            float area = edge(t.p[0], t.p[1], t.p[2].x, t.p[2].y);
            // The weights below are divided by this area, so triangles seen edge-on are skipped.
            if (std::abs(area) < 1e-6f) continue;
            // The box around the triangle is cut to the grid, which keeps every index into the
            // sample buffers in range.
            const int x0 =
                std::max(0, static_cast<int>(std::floor(std::min({t.p[0].x, t.p[1].x, t.p[2].x}))));
            const int x1 = std::min(
                sw - 1, static_cast<int>(std::ceil(std::max({t.p[0].x, t.p[1].x, t.p[2].x}))));
            const int y0 =
                std::max(0, static_cast<int>(std::floor(std::min({t.p[0].y, t.p[1].y, t.p[2].y}))));
            const int y1 = std::min(
                sh - 1, static_cast<int>(std::ceil(std::max({t.p[0].y, t.p[1].y, t.p[2].y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    const float py = static_cast<float>(y) + 0.5f;
                    // Each weight comes from the edge opposite its corner. Dividing by the signed
                    // area makes the weights positive inside for either winding, and points on an
                    // edge count as inside.
                    const float b0 = edge(t.p[1], t.p[2], px, py) / area;
                    const float b1 = edge(t.p[2], t.p[0], px, py) / area;
                    const float b2 = 1.0f - b0 - b1;
                    if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                    // The projection is parallel, so depth runs linearly across the face and needs
                    // no perspective correction.
                    const float z = b0 * t.p[0].z + b1 * t.p[1].z + b2 * t.p[2].z;
                    const std::size_t at =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                        static_cast<std::size_t>(x);
                    // At equal depth the triangle drawn first stays.
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    color[at] = t.color;
                }
            }
        }
    }

    // Average the samples of each texel; rows bottom-up, as textures keep them.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec4 sum(0);
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    sum += color[static_cast<std::size_t>(y * kSamples + sy) *
                                     static_cast<std::size_t>(sw) +
                                 static_cast<std::size_t>(x * kSamples + sx)];
                }
            }
            // Over a transparent backdrop, a texel with 3 of its 9 samples covered gets alpha 1/3,
            // stored as 85.
            sum /= static_cast<float>(kSamples * kSamples);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            for (int c = 0; c < 4; ++c) {
                rgba[at + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(sum[c], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    auto texture = std::make_shared<Texture>(w, h, std::move(rgba), "model picture");
    // Clamping keeps linear filtering at the border from mixing in texels of the opposite edge.
    texture->wrap = WrapMode::Clamp;
    return texture;
}

}  // namespace eng
