#pragma once
// The six planes of a camera's view volume, for culling and visibility.

#include "engine/render/Bounds.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace eng {

class Frustum {
  public:
    // The planes of a view-projection matrix (OpenGL clip space).
    explicit Frustum(const glm::mat4& viewProjection);
    // True when the box is at least partly inside.
    bool intersects(const Bounds& box) const;
    // True when the point is inside.
    bool contains(const glm::vec3& p) const;

  private:
    glm::vec4 planes_[6];  // xyz normal pointing inwards, w offset
};

}  // namespace eng
