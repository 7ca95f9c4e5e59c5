#pragma once
// Rotations for the world's axes: X right, Y up, Z forward. Angles are in degrees; Euler angles
// apply Z first, then X, then Y (roll, pitch, yaw), the order the scene data is written in.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::math {

// The rotation of Euler angles in degrees: qY * qX * qZ, so Z is applied first.
glm::quat euler(glm::vec3 degrees);

// The Euler angles (degrees, each in [0, 360)) that euler() turns back into q; at the poles
// (pitch +-90) the roll is 0 and the yaw carries the whole turn.
glm::vec3 eulerAngles(glm::quat q);

// A rotation of degrees about axis (need not be unit length); identity for a zero axis.
glm::quat angleAxis(float degrees, glm::vec3 axis);

// Normalised linear blend taking the short way round, t clamped to [0, 1].
glm::quat nlerp(glm::quat a, glm::quat b, float t);

// Spherical blend at constant angular speed taking the short way round, t clamped to [0, 1].
glm::quat slerp(glm::quat a, glm::quat b, float t);

// Blends directions on the sphere and lengths linearly, t clamped to [0, 1]; falls back to a
// straight blend when either vector is zero.
glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t);

// Steps from current towards target by at most maxDelta without passing it.
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);

// The rotation that turns +Z to forward and +Y as close to up as it can; identity for a zero
// forward.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

// The smallest angle in degrees that turns a into b.
float angle(glm::quat a, glm::quat b);

}  // namespace eng::math
