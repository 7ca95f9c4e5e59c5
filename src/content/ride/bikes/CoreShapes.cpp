#include "content/ride/bikes/CoreShapes.h"

#include "engine/math/Rotation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// A frame whose Y axis runs from `from` to `to`, centred between them; X stays as close to the
// world's X as it can, so pieces drawn in the bike's side plane keep their faces square to it.
glm::mat4 segmentFrame(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    const glm::vec3 y = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
    glm::vec3 seed(1, 0, 0);
    if (std::abs(glm::dot(seed, y)) > 0.95f) seed = glm::vec3(0, 0, 1);
    const glm::vec3 x = glm::normalize(seed - glm::dot(seed, y) * y);
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4((from + to) * 0.5f, 1);
    return m;
}

// One triangle, turned so that it faces away from `inside`; slivers are skipped.
void face(eng::MeshBuilder& b, glm::vec3 a, glm::vec3 c1, glm::vec3 c2, glm::vec3 inside,
          glm::vec4 color) {
    const glm::vec3 n = glm::cross(c1 - a, c2 - a);
    if (glm::dot(n, n) < 1e-12f) return;
    const glm::vec3 centre = (a + c1 + c2) / 3.0f;
    if (glm::dot(n, centre - inside) < 0) std::swap(c1, c2);
    b.triangle(a, c1, c2, color);
}

}  // namespace

void CoreShapes::beam(eng::MeshBuilder& b, glm::vec3 from, glm::vec3 to, float width, float depth,
                      glm::vec4 color) {
    const float len = glm::length(to - from);
    if (len < 1e-5f) return;
    b.add(*eng::MeshBuilder::box({width, len, depth}, color), segmentFrame(from, to));
}

void CoreShapes::tube(eng::MeshBuilder& b, glm::vec3 from, glm::vec3 to, float radius,
                      glm::vec4 color, int segments) {
    const float len = glm::length(to - from);
    if (len < 1e-5f) return;
    b.add(*eng::MeshBuilder::cylinder(radius, len, segments, color), segmentFrame(from, to));
}

void CoreShapes::block(eng::MeshBuilder& b, glm::vec3 centre, glm::vec3 size, glm::vec4 color,
                       glm::vec3 eulerDegrees) {
    const glm::mat4 m =
        glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(eng::math::euler(eulerDegrees));
    b.add(*eng::MeshBuilder::box(size, color), m);
}

void CoreShapes::ball(eng::MeshBuilder& b, glm::vec3 centre, float radius, glm::vec4 color,
                      glm::vec3 scale, int rings, int segments) {
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), centre), scale);
    b.add(*eng::MeshBuilder::sphere(radius, rings, segments, color), m);
}

void CoreShapes::prism(eng::MeshBuilder& b, const std::vector<ProfilePoint>& profile,
                       glm::vec4 color, float x) {
    const std::size_t n = profile.size();
    if (n < 3) return;
    std::vector<glm::vec3> left(n), right(n);
    glm::vec3 inside(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const ProfilePoint& p = profile[i];
        left[i] = {x - p.halfWidth, p.y, p.z};
        right[i] = {x + p.halfWidth, p.y, p.z};
        inside += glm::vec3(x, p.y, p.z);
    }
    inside /= static_cast<float>(n);
    // The two side caps as fans, then a band of quads round the edge.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        face(b, right[0], right[i], right[i + 1], inside, color);
        face(b, left[0], left[i], left[i + 1], inside, color);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        face(b, right[i], right[j], left[j], inside, color);
        face(b, right[i], left[j], left[i], inside, color);
    }
}

std::shared_ptr<eng::Mesh> CoreShapes::wheel(const WheelLook& look) {
    eng::MeshBuilder b;
    // Cylinders stand along Y; a quarter turn about Z lays their axis along X.
    const glm::mat4 side = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    const float w = look.width;
    // Tread blocks stand proud of the tyre and end at the outer radius.
    constexpr float kKnobHeight = 0.06f;
    const float tyre = look.knobs ? look.radius - kKnobHeight * 0.5f : look.radius;
    b.add(*eng::MeshBuilder::cylinder(tyre, w, 18, look.tyre), side);
    b.add(*eng::MeshBuilder::cylinder(look.rimRadius, w + 0.02f, 18, look.rim), side);
    const float inner = look.rimRadius - 0.035f;
    b.add(*eng::MeshBuilder::cylinder(inner, w + 0.03f, 18, look.hub), side);
    b.add(*eng::MeshBuilder::cylinder(0.075f, w + 0.1f, 8, look.rim), side);
    // Spokes on both faces, so the wheel's turning shows from either side.
    const float face = w * 0.5f + 0.02f;
    for (int k = 0; k < look.spokes; ++k) {
        const float a =
            glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(look.spokes);
        const glm::vec3 dir(0, std::cos(a), std::sin(a));
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 c(s * face, 0, 0);
            CoreShapes::beam(b, c + dir * 0.05f, c + dir * (inner + 0.01f), 0.025f,
                             look.spokes > 8 ? 0.025f : 0.06f, look.rim);
        }
    }
    if (look.spokes == 0) {
        // A disc wheel: a bright band on each face instead of spokes.
        for (float s : {-1.0f, 1.0f}) {
            CoreShapes::beam(b, {s * face, -inner * 0.8f, 0}, {s * face, inner * 0.8f, 0}, 0.02f,
                             0.09f, look.rim);
        }
    }
    if (look.knobs) {
        constexpr int kKnobs = 20;
        for (int k = 0; k < kKnobs; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / kKnobs;
            const glm::vec3 r(0, std::cos(a), std::sin(a));
            const float xOffset = (k % 2 == 0 ? 0.25f : -0.25f) * w;
            const glm::mat4 m =
                glm::translate(glm::mat4(1.0f), r * tyre + glm::vec3(xOffset, 0, 0)) *
                glm::rotate(glm::mat4(1.0f), a, glm::vec3(1, 0, 0));
            b.add(*eng::MeshBuilder::box({w * 0.45f, kKnobHeight, 0.07f}, look.tyre), m);
        }
    }
    return b.build("wheel");
}

glm::vec3 CoreShapes::bendJoint(glm::vec3 root, glm::vec3 tip, float upper, float lower,
                                glm::vec3 bendHint) {
    const glm::vec3 d = tip - root;
    const float dist = glm::length(d);
    if (dist < 1e-6f) return root + glm::normalize(bendHint) * upper;
    const glm::vec3 dir = d / dist;
    if (dist >= upper + lower) return root + dir * (dist * upper / (upper + lower));
    // Law of cosines: how far along the root-tip line the joint sits, and how far off it.
    const float along = (upper * upper + dist * dist - lower * lower) / (2.0f * dist);
    const float off = std::sqrt(std::max(0.0f, upper * upper - along * along));
    glm::vec3 perp = bendHint - glm::dot(bendHint, dir) * dir;
    const float plen = glm::length(perp);
    perp = plen > 1e-6f ? perp / plen : glm::vec3(0, 1, 0);
    return root + dir * along + perp * off;
}

}  // namespace content
