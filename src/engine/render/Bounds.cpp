/*
 * Builds, grows, tests and transforms boxes. Growing takes the box to its two corners, widens them
 * and comes back through fromMinMax, while the tests compare centre distances with half extents
 * directly.
 */
#include "engine/render/Bounds.h"

#include <glm/common.hpp>

namespace eng {

Bounds Bounds::fromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Bounds::encapsulate(const glm::vec3& p) {
    *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::encapsulate(const Bounds& b) {
    *this = fromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& b) const {
    const glm::vec3 d = glm::abs(b.center - center);
    const glm::vec3 s = extents + b.extents;
    return d.x <= s.x && d.y <= s.y && d.z <= s.z;
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    // The absolute matrix maps half extents to the half extents of the enclosing box.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    // Each column adds its own share: half extents (2, 1, 1) turned 45 degrees about z give an x
    // half extent of 0.707 * 2 + 0.707 * 1, about 2.12.
    glm::vec3 e{0.0f};
    for (int col = 0; col < 3; ++col)
        e += glm::abs(glm::vec3(m[col])) * extents[col];
    return {c, e};
}

}  // namespace eng
