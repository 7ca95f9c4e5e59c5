/*
 * Moves its object with the bike each late update; without a director or bike it stays where it
 * was.
 */
#include "content/ride/headset/HeadsetSeat.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

namespace content {

void HeadsetSeat::lateUpdate() {
    auto* d = director.get();
    eng::GameObject* bike = d ? d->playerObj.get() : nullptr;
    if (!bike) return;
    const auto* body = bike->getComponent<eng::Rigidbody>();
    const glm::vec3 p = body ? body->drawnPosition() : bike->transform().position();
    transform().setPosition(p + offset);
    // The identity turn, w first: the bike's lean never reaches the seat.
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace content
