#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
    for (auto& p : planes_) {
        float len = glm::length(glm::vec3(p));
        if (len > 1e-12f) p /= len;
    }
}

bool Frustum::intersects(const Bounds& b) const {
    for (const auto& p : planes_) {
        const glm::vec3 n(p);
        const float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
    }
    return true;
}

bool Frustum::contains(const glm::vec3& pt) const {
    for (const auto& p : planes_) {
        if (glm::dot(glm::vec3(p), pt) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace eng
