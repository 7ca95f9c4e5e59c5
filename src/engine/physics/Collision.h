#pragma once
// What a solid contact hands to onCollisionEnter: the other side and where and how hard they met.

#include <glm/vec3.hpp>

#include <vector>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// One point of a solid contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};   // on the surface of the other collider
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0;    // negative while the boxes overlap
};

// A solid contact as seen from one of its two colliders.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or null for a bodiless one
    Collider* thisCollider = nullptr;    // the collider of the receiving side
    std::vector<ContactPoint> contacts;  // at least one
    glm::vec3 relativeVelocity{0.0f};    // this side's velocity minus the other's, before the step
};

}  // namespace eng
