#pragma once
// An axis-aligned box, kept as centre and half extents like the scene data writes it.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Bounds {
    glm::vec3 center{0.0f};   // middle of the box
    glm::vec3 extents{0.0f};  // half the size along each axis

    // The box spanning two corners.
    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max);
    // The lowest corner.
    glm::vec3 min() const { return center - extents; }
    // The highest corner.
    glm::vec3 max() const { return center + extents; }
    // The full size along each axis.
    glm::vec3 size() const { return extents * 2.0f; }
    // Grows the box to hold a point.
    void encapsulate(const glm::vec3& p);
    // Grows the box to hold another box.
    void encapsulate(const Bounds& b);
    // True when the point lies inside or on the box.
    bool contains(const glm::vec3& p) const;
    // True when the boxes overlap or touch.
    bool intersects(const Bounds& b) const;
    // The axis-aligned box around this box moved by a matrix.
    Bounds transformed(const glm::mat4& m) const;
};

}  // namespace eng
