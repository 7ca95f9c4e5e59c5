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

void VisibilitySystem::refreshTracked() {
    const std::uint64_t listVersion = MeshRenderer::listVersion();
    const std::uint64_t componentsVersion = host_.componentsVersion();
    if (trackedValid_ && listVersion == trackedListVersion_ &&
        componentsVersion == trackedComponentsVersion_)
        return;
    trackedValid_ = true;
    trackedListVersion_ = listVersion;
    trackedComponentsVersion_ = componentsVersion;
    tracked_.clear();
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
        tracked_.push_back(r);
    }
}

void VisibilitySystem::afterLateUpdate() {
    // Which renderers are checked changes only when renderers or components come and go, so the
    // list is kept between frames (a headless ride spent most of this pass rebuilding it).
    refreshTracked();

    views_.clear();
    if (!tracked_.empty()) {
        // The enabled cameras change only when components are switched on or off or leave.
        const std::uint64_t cv = host_.componentsVersion(), av = host_.activationVersion();
        if (!camerasValid_ || cv != camerasComponentsVersion_ || av != camerasActivationVersion_) {
            cameras_ = Camera::allCameras(&host_);
            camerasValid_ = true;
            camerasComponentsVersion_ = cv;
            camerasActivationVersion_ = av;
        }
        for (auto* cam : cameras_)
            views_.emplace_back(cam->viewProjection());
    }

    std::vector<Change> changes;
    changes.swap(changes_);  // reuses the storage; a hook that runs a pass gets its own
    std::size_t count = 0;
    for (auto* r : tracked_) {
        bool seen = false;
        if (r->mesh()) {
            const Bounds& b = r->worldBounds();
            for (const auto& f : views_) {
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
    changes.clear();
    if (changes_.empty()) changes_.swap(changes);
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
