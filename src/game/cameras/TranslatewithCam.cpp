/*
 * Sets its object's z to the camera's z plus offset each frame, keeping x and y: camera 100,
 * offset 50, result 150.
 */
#include "game/cameras/TranslatewithCam.h"

#include "engine/core/GameObject.h"

namespace game {

void TranslatewithCam::bind(eng::Binder<TranslatewithCam>& b) {
    b.value("offset", &TranslatewithCam::offset);
}

void TranslatewithCam::update() {
    auto* c = cam.get();
    if (!c) return;
    const glm::vec3 p = transform().position();
    transform().setPosition({p.x, p.y, c->transform().position().z + static_cast<float>(offset)});
}

}  // namespace game
