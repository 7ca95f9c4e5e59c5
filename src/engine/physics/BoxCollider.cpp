/*
 * A box's centre and size are stored here, and the world hears of a change only when the stored
 * value really differs.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/common.hpp>

namespace eng {

namespace {
constexpr float kMinEdge = 0.001f;
}

void BoxCollider::setCenter(const glm::vec3& c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& s) {
    glm::vec3 size = s;
    // Negated so that a NaN edge, which fails every comparison, also lands here.
    if (!(size.x >= kMinEdge && size.y >= kMinEdge && size.z >= kMinEdge)) {
        logger("physics")->warn("box on '{}' given size ({}, {}, {}); edges raised to {}",
                                gameObject().name(), s.x, s.y, s.z, kMinEdge);
        // NaN goes first, as glm::max would let it through: (2, NaN, 0) becomes (2, 0.001, 0.001).
        size = glm::vec3(std::isnan(s.x) ? kMinEdge : s.x, std::isnan(s.y) ? kMinEdge : s.y,
                         std::isnan(s.z) ? kMinEdge : s.z);
        size = glm::max(size, glm::vec3(kMinEdge));
    }
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

}  // namespace eng
