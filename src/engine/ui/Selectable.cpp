/*
 * Keeps enabled widgets in one process-wide list and turns their hover, press and selection flags
 * into a tint. The list holds raw pointers it does not own, so a widget has to leave it when
 * disabled or destroyed. Flags change through the event calls, and lateUpdate then hands the
 * resulting tint to the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Selectable*>& registry() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

std::vector<Selectable*> Selectable::all(const FrameHost* host) {
    std::vector<Selectable*> out;
    for (auto* s : registry()) {
        if (!s->isActiveAndEnabled()) continue;
        if (host && &s->host() != host) continue;
        out.push_back(s);
    }
    return out;
}

void Selectable::clearHovered(const FrameHost* host) {
    for (auto* s : registry()) {
        if (!s->isActiveAndEnabled()) continue;
        if (host && &s->host() != host) continue;
        s->hovered_ = false;
    }
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled();
}

glm::vec4 Selectable::stateTint() const {
    // The first match wins: a widget both pressed and hovered shows pressed, and hover outranks
    // selection.
    if (!interactable) return colors.disabled;
    if (pressed_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    if (selected_) return colors.selected;
    return colors.normal;
}

void Selectable::pointerDown(const PointerEvent& e) {
    (void)e;
    pressed_ = true;
}

void Selectable::pointerUp(const PointerEvent& e) {
    (void)e;
    pressed_ = false;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    auto& r = registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Selectable::onDisable() {
    // Cleared so that a widget switched off in mid-press does not come back pressed.
    hovered_ = pressed_ = selected_ = false;
    std::erase(registry(), this);
}

Selectable::~Selectable() {
    std::erase(registry(), this);
}

void Selectable::lateUpdate() {
    if (auto* g = targetGraphic.get()) g->setTint(stateTint());
}

}  // namespace eng
