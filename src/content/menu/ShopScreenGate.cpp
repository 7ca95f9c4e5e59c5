/*
 * Recomputes each frame, and at once on enabling, whether the shop is uncovered, then switches its
 * camera and controller together. It reads live object states, so other screens need not report
 * opening or closing.
 */
#include "content/menu/ShopScreenGate.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace content::menu {

bool ShopScreenGate::shopInFront() const {
    for (const auto& stage : stages) {
        if (stage && stage->activeInHierarchy()) return false;
    }
    auto* c = canvas.get();
    if (!c) return true;
    for (auto* child : c->children()) {
        if (!child->activeSelf()) continue;
        auto* rect = child->getComponent<eng::UiRect>();
        // Exact anchors matter: a smaller active panel or strip does not silence the shop.
        if (rect && rect->anchorMin == glm::vec2(0, 0) && rect->anchorMax == glm::vec2(1, 1))
            return false;
    }
    return true;
}

void ShopScreenGate::apply() {
    const bool live = shopInFront();
    if (auto* cam = camera.get(); cam && cam->enabled() != live) cam->setEnabled(live);
    if (auto* s = shop.get(); s && s->enabled() != live) s->setEnabled(live);
}

void ShopScreenGate::onEnable() {
    apply();
}

void ShopScreenGate::lateUpdate() {
    apply();
}

}  // namespace content::menu
