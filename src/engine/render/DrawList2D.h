#pragma once
// Flat textured, coloured triangles for the UI: the widgets fill one list per canvas and the GL
// backend draws it (in window pixels for screen canvases, in the world for world canvases).
// Plain data, so layout and tests run with no GL.

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// One corner of a UI triangle.
struct Vertex2D {
    glm::vec2 position{0.0f};  // pixels (screen canvases) or canvas units (world canvases)
    glm::vec2 uv{0.0f};        // texture coordinate
    glm::vec4 color{1.0f};     // multiplies the texture
};

// A run of triangles sharing one texture (null: plain colour).
struct DrawBatch2D {
    std::shared_ptr<Texture> texture;  // kept alive until the list is cleared
    std::uint32_t firstIndex = 0;      // start in indices
    std::uint32_t indexCount = 0;      // a multiple of 3
};

class DrawList2D {
  public:
    // Empties the list.
    void clear();
    // A rectangle with a uv rectangle (lowest corner first), colour and texture.
    void addRect(const Rect& rect, const Rect& uv, glm::vec4 color,
                 const std::shared_ptr<Texture>& texture = nullptr);
    // A quad of four corners in order round its edge.
    void addQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color,
                 const std::shared_ptr<Texture>& texture = nullptr);
    // A convex polygon as a fan around its first corner.
    void addFan(const std::vector<glm::vec2>& corners, const std::vector<glm::vec2>& uvs,
                glm::vec4 color, const std::shared_ptr<Texture>& texture = nullptr);

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch2D>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

  private:
    void beginBatch(const std::shared_ptr<Texture>& texture);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch2D> batches_;
};

}  // namespace eng
