#pragma once
// A half line in world space, as the camera makes it for ray casts.

#include <glm/vec3.hpp>

namespace eng {

struct Ray {
    glm::vec3 origin{0.0f};                 // where the ray starts
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    // The point `distance` along the ray.
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
