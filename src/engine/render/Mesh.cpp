/*
 * Checks and completes mesh data after edits, and derives normals from the triangles. The arrays
 * are public and can disagree until markChanged() runs, so the normal and flattening code skips
 * triangles with bad indices itself. Each finished change takes a fresh version number.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <atomic>

namespace eng {

namespace {
// Shared by all meshes, so two separate changes never get the same number, even on different
// meshes. Starting at 1 leaves 0 for a mesh that was never marked.
std::uint64_t nextVersion() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}
}  // namespace

std::size_t Mesh::submeshCount() const {
    if (!submeshes.empty()) return submeshes.size();
    return indices.empty() ? 0 : 1;
}

SubMesh Mesh::submesh(std::size_t i) const {
    // Without explicit submeshes any `i` gives the whole list; with them, an `i` past the end
    // gives an empty range.
    if (submeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return i < submeshes.size() ? submeshes[i] : SubMesh{};
}

void Mesh::markChanged() {
    const std::size_t n = positions.size();
    // Drop whole triangles that point past the vertices instead of reading garbage later.
    if (indices.size() % 3 != 0) {
        logger("render")->warn("mesh '{}': index count {} is not a multiple of 3", name_,
                               indices.size());
        // Integer division cuts the incomplete triangle: 8 indices become 8 / 3 * 3 = 6.
        indices.resize(indices.size() / 3 * 3);
    }
    for (auto idx : indices) {
        if (idx >= n) {
            logger("render")->error("mesh '{}': index {} past {} vertices; indices dropped", name_,
                                    idx, n);
            // One bad index empties the whole list, and the submeshes go too because their ranges
            // refer to it. The vertices stay.
            indices.clear();
            submeshes.clear();
            break;
        }
    }
    for (auto& s : submeshes) {
        if (s.firstIndex + s.indexCount > indices.size()) {
            logger("render")->error("mesh '{}': submesh past the index list; clipped", name_);
            // With 9 indices, a range of 6 starting at 6 becomes 3 starting at 6; one starting
            // past the end becomes empty.
            s.firstIndex = std::min<std::uint32_t>(s.firstIndex, indices.size());
            s.indexCount = static_cast<std::uint32_t>(indices.size()) - s.firstIndex;
        }
    }
    // Only the count is compared. After moving vertices without adding any, call
    // recalculateNormals() as well, or the old normals stay.
    if (normals.size() != n) recalculateNormals();
    if (colors.size() != n) colors.assign(n, glm::vec4(1.0f));
    if (uvs.size() != n) uvs.assign(n, glm::vec2(0.0f));
    if (n == 0) {
        bounds_ = {};
    } else {
        // Starts from the first vertex, so a mesh far from the origin does not get a box that
        // reaches back to it.
        bounds_ = Bounds{positions[0], glm::vec3(0.0f)};
        for (const auto& p : positions)
            bounds_.encapsulate(p);
    }
    version_ = nextVersion();
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise from outside in a left-handed world: (b-a)x(c-a) points outward.
        glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is added at full length, twice the triangle's area, so larger faces
        // weigh more at a shared vertex.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (auto& nrm : normals) {
        float len = glm::length(nrm);
        // A vertex that no triangle uses, or whose faces cancel out, gets an up normal instead of
        // a division by zero.
        nrm = len > 1e-12f ? nrm / len : glm::vec3(0, 1, 0);
    }
}

void Mesh::makeFlat() {
    std::vector<glm::vec3> p;
    std::vector<glm::vec3> nr;
    std::vector<glm::vec4> c;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    p.reserve(indices.size());
    const bool hasC = colors.size() == positions.size();
    const bool hasUv = uvs.size() == positions.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (t[0] >= positions.size() || t[1] >= positions.size() || t[2] >= positions.size())
            continue;
        glm::vec3 face =
            glm::cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
        float len = glm::length(face);
        face = len > 1e-12f ? face / len : glm::vec3(0, 1, 0);
        for (auto v : t) {
            // Every corner gets a new vertex, so a quad of 4 vertices and 6 indices ends with 6
            // vertices, indexed 0 to 5 in the old triangle order.
            idx.push_back(static_cast<std::uint32_t>(p.size()));
            p.push_back(positions[v]);
            nr.push_back(face);
            c.push_back(hasC ? colors[v] : glm::vec4(1.0f));
            uv.push_back(hasUv ? uvs[v] : glm::vec2(0.0f));
        }
    }
    positions = std::move(p);
    normals = std::move(nr);
    colors = std::move(c);
    uvs = std::move(uv);
    indices = std::move(idx);
    markChanged();
}

void Mesh::tint(const glm::vec4& t) {
    if (colors.size() != positions.size()) colors.assign(positions.size(), glm::vec4(1.0f));
    for (auto& c : colors)
        c *= t;
    // Positions and indices are untouched, so a new version is enough and the bounds need no
    // update.
    version_ = nextVersion();
}

}  // namespace eng
