#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

#include <cmath>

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
    // Written out in plain floats (the visibility pass runs this for every renderer each frame);
    // the sums are taken in the same order as glm's dot products, so the answers are the same.
    const float cx = b.center.x, cy = b.center.y, cz = b.center.z;
    const float ex = b.extents.x, ey = b.extents.y, ez = b.extents.z;
    for (const auto& p : planes_) {
        const float r = ex * std::fabs(p.x) + ey * std::fabs(p.y) + ez * std::fabs(p.z);
        const float d = p.x * cx + p.y * cy + p.z * cz;
        if (d + p.w + r < 0.0f) return false;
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
