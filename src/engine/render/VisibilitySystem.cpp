#include "engine/render/VisibilitySystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace eng {

VisibilitySystem::VisibilitySystem(FrameHost& host) : host_(host) {
    host_.addSystem(this);
}

VisibilitySystem::~VisibilitySystem() {
    host_.removeSystem(this);
}

void VisibilitySystem::afterLateUpdate() {
    std::vector<Frustum> views;
    for (auto* cam : Camera::allCameras(&host_))
        views.emplace_back(cam->viewProjection());

    struct Change {
        std::weak_ptr<GameObject> object;
        bool visible;
    };
    std::vector<Change> changes;
    std::size_t count = 0;
    for (auto* r : MeshRenderer::all(&host_)) {
        bool heard = false;
        for (const auto& c : r->gameObject().components()) {
            if (!c->isDestroyed() && (c->hookMask() & kHookVisibility)) {
                heard = true;
                break;
            }
        }
        if (!heard) {
            r->tracked_ = false;
            continue;
        }
        if (!r->tracked_) {
            r->tracked_ = true;
            r->visible_ = false;
        }
        bool seen = false;
        if (r->mesh()) {
            const Bounds& b = r->worldBounds();
            for (const auto& f : views) {
                if (f.intersects(b)) {
                    seen = true;
                    break;
                }
            }
        }
        count += seen ? 1 : 0;
        if (seen != r->visible_) {
            r->visible_ = seen;
            changes.push_back({r->gameObject().weak_from_this(), seen});
        }
    }
    visibleCount_ = count;

    // Hooks run after the pass: they may move, disable or destroy things.
    for (auto& ch : changes) {
        auto obj = ch.object.lock();
        if (!obj || obj->isDestroyed()) continue;
        auto comps = obj->components();
        for (auto& c : comps) {
            if (c->isDestroyed()) continue;
            if (ch.visible) {
                host_.guarded(*c, "onBecameVisible", [&] { c->onBecameVisible(); });
            } else {
                host_.guarded(*c, "onBecameInvisible", [&] { c->onBecameInvisible(); });
            }
        }
    }
}

bool VisibilitySystem::seenNow(const MeshRenderer& r) {
    if (!r.mesh()) return false;
    const Bounds& b = r.worldBounds();
    for (auto* cam : Camera::allCameras(&r.host())) {
        if (Frustum(cam->viewProjection()).intersects(b)) return true;
    }
    return false;
}

}  // namespace eng
