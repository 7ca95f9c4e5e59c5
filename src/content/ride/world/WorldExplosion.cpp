/*
 * Plays a short blast: start books the object's removal, and update moves the flash and chunks on
 * from the accumulated age and the frame time.
 */
#include "content/ride/world/WorldExplosion.h"

#include "engine/core/FrameHost.h"

#include <algorithm>

namespace content {

void WorldExplosion::start() {
    host().destroy(gameObject(), kLifetime);
}

void WorldExplosion::update() {
    const float dt = host().deltaTime();
    age_ += dt;
    if (auto* f = flash.get()) {
        // Swells fast, then shrinks away.
        const float grow = std::min(age_ / 0.25f, 1.0f);
        const float fade = std::clamp(1.0f - (age_ - 0.35f) / 0.6f, 0.0f, 1.0f);
        // Holds 8.001 from 0.25 to 0.35 s, then falls to 0.001, not zero, at 0.95 s.
        const float s = (1.0f + 7.0f * grow) * fade + 0.001f;
        f->transform().setLocalScale(glm::vec3(s));
    }
    for (auto& c : chunks) {
        auto* o = c.object.get();
        if (!o) continue;
        c.velocity.y -= 25.0f * dt;
        glm::vec3 p = o->transform().localPosition() + c.velocity * dt;
        if (p.y < 0.0f) {
            p.y = 0.0f;
            // Damps all three axes, so a landed chunk soon stops sliding too.
            c.velocity *= 0.4f;
        }
        o->transform().setLocalPosition(p);
        o->transform().rotate({300.0f * dt, 200.0f * dt, 0.0f});
    }
}

}  // namespace content
