#pragma once
// The shop screens' buttons are scene objects with colliders: a press is found by casting a ray
// from the screen's camera through the pointer and naming the object hit.

#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace eng {
class Camera;
class Component;
class ControlInput;
}  // namespace eng

namespace game {

// The nearest collider under the pointer as `camera` sees it, within `maxDistance`; nothing
// when the camera is missing or its host has no physics world.
std::optional<eng::RaycastHit> pointerRay(
    const eng::Camera* camera, const eng::ControlInput& input,
    float maxDistance = std::numeric_limits<float>::infinity());

// The coin screens' press: on a pointer release (not in the frame `openedFrame` in which the
// screen opened), the name of the object hit within `reach`, after the click sound and a log
// line of the screen's and the button's names; empty when nothing was released or hit.
std::string releasedButtonName(eng::Component& screen, const eng::Camera* camera, float reach,
                               std::uint64_t openedFrame);

}  // namespace game
