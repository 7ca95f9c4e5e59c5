#pragma once
// The answer of a ray cast.

#include <glm/vec3.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;      // the collider hit
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the collider's body, or null
    float distance = 0;                // from the ray's origin along its unit direction
    glm::vec3 point{0.0f};             // world point of the hit
    glm::vec3 normal{0.0f};            // unit surface normal at the hit, world space
};

}  // namespace eng
