#pragma once
// Geometry made in code: positions with per-vertex normals, colours and uvs, and triangle lists
// split into submeshes (one material each). Content fills the arrays, then calls
// `markChanged()` so the bounds follow and the GPU copy is refreshed.

#include "engine/render/Bounds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;  // where the range starts in indices
    std::uint32_t indexCount = 0;  // a multiple of 3
};

class Mesh {
  public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    // A name for logs.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::vector<glm::vec3> positions;    // one per vertex
    std::vector<glm::vec3> normals;      // one per vertex, or empty (then recalculated)
    std::vector<glm::vec4> colors;       // one per vertex, or empty (white)
    std::vector<glm::vec2> uvs;          // one per vertex, or empty (0, 0)
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from outside
    std::vector<SubMesh> submeshes;      // empty: one submesh over all indices

    // Number of vertices.
    std::size_t vertexCount() const { return positions.size(); }
    // Number of submeshes (at least 1 when there are indices).
    std::size_t submeshCount() const;
    // The submesh `i` (the whole list when none are set).
    SubMesh submesh(std::size_t i) const;
    // The box around all positions (as of the last markChanged()).
    const Bounds& bounds() const { return bounds_; }
    // Fills missing normals, colours and uvs, checks the indices, recomputes the bounds and
    // bumps the version. Call after editing the arrays. Bad indices are dropped with a log line.
    void markChanged();
    // Smooth normals from the triangles (shared vertices average their faces).
    void recalculateNormals();
    // Splits every triangle into its own vertices with the face normal: the faceted low-poly look.
    void makeFlat();
    // Multiplies every vertex colour by `tint`.
    void tint(const glm::vec4& tint);
    // Changes whenever the contents change (the GPU cache compares it).
    std::uint64_t version() const { return version_; }
    // Number of triangles.
    std::size_t triangleCount() const { return indices.size() / 3; }

  private:
    std::string name_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
