#include "engine/math/Rotation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace eng::math {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr float kTinyLengthSq = 1e-12f;

// Wraps degrees into [0, 360) as a float, folding the 360 that rounding can produce and -0.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    auto f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

glm::vec3 anyPerpendicular(glm::vec3 unit) {
    // Crossing with the axis the vector is least aligned with keeps the result well conditioned.
    const glm::vec3 other = std::fabs(unit.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(unit, other));
}

// The smallest rotation that turns unit vector from into unit vector to.
glm::quat shortestArc(glm::vec3 from, glm::vec3 to) {
    const float cosTheta = glm::dot(from, to);
    if (cosTheta < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(from));
    return glm::normalize(glm::quat(1.0f + cosTheta, glm::cross(from, to)));
}

}  // namespace

glm::quat angleAxis(float degrees, glm::vec3 axis) {
    const float lenSq = glm::dot(axis, axis);
    if (lenSq < kTinyLengthSq) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / std::sqrt(lenSq));
}

namespace {

// The bits of +0.0f: a turn about one axis leaves the other two angles at exactly this.
bool isPlusZero(float v) {
    return std::bit_cast<std::uint32_t>(v) == 0u;
}

}  // namespace

namespace {

// qY * qX * qZ in full.
[[gnu::noinline]] glm::quat eulerProduct(glm::vec3 degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

}  // namespace

glm::quat euler(glm::vec3 degrees) {
    // A turn about one axis only (a wheel rolling, a coin spinning: most calls) needs one sine and
    // cosine. With the other two angles +0 the products come to exactly (cos, sin on that axis,
    // +0 elsewhere), so the result is the same to the bit as the full product, which still takes
    // the rest: two or more turns, non-finite angles, -0, and halves whose sine or cosine is 0.
    const bool x0 = isPlusZero(degrees.x), y0 = isPlusZero(degrees.y), z0 = isPlusZero(degrees.z);
    if (int(x0) + int(y0) + int(z0) == 2) {
        const float d = x0 ? (y0 ? degrees.z : degrees.y) : degrees.x;
        if (std::isfinite(d)) {
            // The same turn comes back frame after frame (a spin rate times a fixed step), so the
            // last sine and cosine of each axis are kept; d is never +0 here, the empty key.
            struct Last {
                std::uint32_t key[3] = {0, 0, 0};
                float s[3] = {0, 0, 0};
                float c[3] = {0, 0, 0};
            };
            thread_local Last last;
            const int axis = x0 ? (y0 ? 2 : 1) : 0;
            const std::uint32_t key = std::bit_cast<std::uint32_t>(d);
            if (last.key[axis] != key) {
                const float half = glm::radians(d) * 0.5f;
                last.s[axis] = std::sin(half);
                last.c[axis] = std::cos(half);
                last.key[axis] = key;
            }
            const float s = last.s[axis];
            const float c = last.c[axis];
            if (s != 0.0f && c != 0.0f) {
                if (!x0) return glm::quat(c, s, 0.0f, 0.0f);
                if (!y0) return glm::quat(c, 0.0f, s, 0.0f);
                return glm::quat(c, 0.0f, 0.0f, s);
            }
        }
    }
    return eulerProduct(degrees);
}

glm::vec3 eulerAngles(glm::quat q) {
    // Work in double on the rotation matrix R = Ry * Rx * Rz, whose entries are
    //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    double w = q.w, x = q.x, y = q.y, z = q.z;
    const double len = std::sqrt(w * w + x * x + y * y + z * z);
    if (len == 0.0 || !std::isfinite(len)) return glm::vec3(0.0f);
    w /= len, x /= len, y /= len, z /= len;

    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    // Below this the yaw and roll axes coincide within a float's precision: a float quaternion
    // of pitch 90 lands here, and splitting its turn between yaw and roll would only show noise.
    constexpr double kGimbalCos = 1e-6;
    double pitch, yaw, roll;
    if (cosX < kGimbalCos) {
        pitch = m12 < 0.0 ? kPi / 2 : -kPi / 2;
        roll = 0.0;
        yaw = std::atan2(-m20, m00);
    } else {
        pitch = std::atan2(-m12, cosX);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    return glm::vec3(wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg),
                     wrapDegrees(roll * kRadToDeg));
}

glm::quat nlerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat blended = a * (1.0f - t) + b * t;
    const float lenSq = glm::dot(blended, blended);
    if (lenSq < kTinyLengthSq) return a;
    return blended / std::sqrt(lenSq);
}

glm::quat slerp(glm::quat a, glm::quat b, float t) {
    // glm::slerp already takes the short way and falls back to a straight blend for near-equal
    // inputs; normalising keeps that fallback unit length.
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lenA = glm::length(a);
    const float lenB = glm::length(b);
    if (lenA * lenA < kTinyLengthSq || lenB * lenB < kTinyLengthSq) return a + (b - a) * t;

    const glm::vec3 dirA = a / lenA;
    const glm::vec3 dirB = b / lenB;
    const float length = lenA + (lenB - lenA) * t;
    // atan2 of |cross| and dot keeps small and near-180 angles precise, where acos does not.
    const glm::vec3 axisScaled = glm::cross(dirA, dirB);
    const float sinTheta = glm::length(axisScaled);
    const float cosTheta = glm::dot(dirA, dirB);
    const float theta = std::atan2(sinTheta, cosTheta);
    if (theta < 1e-6f) return glm::normalize(dirA + (dirB - dirA) * t) * length;

    glm::vec3 axis;
    if (sinTheta < 1e-6f) {
        axis = anyPerpendicular(dirA);  // opposite directions: any plane through both will do
    } else {
        axis = axisScaled / sinTheta;
    }
    const glm::vec3 dir = glm::angleAxis(theta * t, axis) * dirA;
    return glm::normalize(dir) * length;
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float distSq = glm::dot(delta, delta);
    if (distSq == 0.0f || (maxDelta >= 0.0f && distSq <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(distSq) * maxDelta;
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    const float fLenSq = glm::dot(forward, forward);
    if (fLenSq < kTinyLengthSq) return glm::quat(1, 0, 0, 0);
    const glm::vec3 zAxis = forward / std::sqrt(fLenSq);
    glm::vec3 xAxis = glm::cross(up, zAxis);
    const float xLenSq = glm::dot(xAxis, xAxis);
    if (xLenSq < kTinyLengthSq) {
        // Looking along up (or up is zero): no roll is defined, so take the shortest turn.
        return shortestArc(glm::vec3(0, 0, 1), zAxis);
    }
    xAxis /= std::sqrt(xLenSq);
    const glm::vec3 yAxis = glm::cross(zAxis, xAxis);
    return glm::normalize(glm::quat_cast(glm::mat3(xAxis, yAxis, zAxis)));
}

float angle(glm::quat a, glm::quat b) {
    const glm::quat d = glm::inverse(a) * b;
    const double vec = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    return static_cast<float>(2.0 * std::atan2(vec, std::fabs(double(d.w))) * kRadToDeg);
}

}  // namespace eng::math
