/*
 * Collects UI triangles as shared vertices, indices and runs of one texture. Each add call first
 * opens or continues a batch, then appends vertices and indices and raises that batch's count, so
 * the batches cover the indices without gaps.
 */
#include "engine/render/DrawList2D.h"

namespace eng {

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void DrawList2D::beginBatch(const std::shared_ptr<Texture>& texture) {
    // Only the last batch can be continued: joining an earlier one with the same texture would
    // change the order in which overlapping shapes are painted.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    }
}

void DrawList2D::addRect(const Rect& r, const Rect& uv, glm::vec4 color,
                         const std::shared_ptr<Texture>& texture) {
    const glm::vec2 c[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const glm::vec2 t[4] = {{uv.x, uv.y},
                            {uv.x + uv.width, uv.y},
                            {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    addQuad(c, t, color, texture);
}

void DrawList2D::addQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
                         const std::shared_ptr<Texture>& texture) {
    beginBatch(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    // Two triangles share the diagonal from corner 0 to corner 2.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

void DrawList2D::addFan(const std::vector<glm::vec2>& corners, const std::vector<glm::vec2>& uvs,
                        glm::vec4 color, const std::shared_ptr<Texture>& texture) {
    if (corners.size() < 3) return;
    beginBatch(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        vertices_.push_back({corners[i], i < uvs.size() ? uvs[i] : glm::vec2(0.0f), color});
    // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
        batches_.back().indexCount += 3;
    }
}

}  // namespace eng
