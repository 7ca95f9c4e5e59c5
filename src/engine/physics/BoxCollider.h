#pragma once
// A box collider: a box of `size` around `center`, both in the object's local space and so
// scaled by its lossy scale.

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    // Local centre of the box.
    const glm::vec3& center() const { return center_; }
    // Moves the box within its object; takes effect at once.
    void setCenter(const glm::vec3& c);
    // Local edge lengths of the box.
    const glm::vec3& size() const { return size_; }
    // Resizes the box (edges below 0.001 are logged and raised to it); takes effect at once.
    void setSize(const glm::vec3& s);

  private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace eng
