/*
 * Steers which widget has the focus and shows where it is, all through the host's EventSystem.
 * MenuFocus writes the selection, FocusFrame reads it and moves its frame to match, and MenuModal
 * takes widgets out of reach by clearing their interactable flag. MenuFocus treats such a widget
 * as lost focus, so an opened dialog draws the selection to its own first button.
 */
#include "content/menu/MenuFocus.h"

#include "content/menu/MenuStyle.h"
#include "engine/core/FrameHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace content::menu {

void MenuFocus::onEnable() {
    pending_ = true;
}

void MenuFocus::lateUpdate() {
    auto* events = eng::EventSystem::current(&host());
    if (!events || !first) return;
    eng::Selectable* now = events->selected();
    const bool lost = !now || !now->isActiveAndEnabled() || !now->isInteractable();
    // The request stays pending until the first widget can be used, so one that is locked at
    // opening gets the focus in a later frame.
    if ((pending_ || lost) && first->isInteractable()) {
        events->setSelected(first.get());
        pending_ = false;
    }
}

FocusFrame& FocusFrame::create(eng::FrameHost& host, eng::GameObject& home) {
    auto& keeper = host.createObject("FocusKeeper", &home);
    auto& f = keeper.addComponent<FocusFrame>();
    auto& frame = host.createObject("FocusFrame", &home);
    frame.addComponent<eng::UiRect>().stretch(-6);
    constexpr float kBar = 4;
    struct Side {
        glm::vec2 min, max, size, position;
    };
    // Top, bottom, left and right bars: each stretches along its edge through the anchors and is
    // shifted inwards by half its thickness, 2 of 4.
    const Side sides[] = {{{0, 1}, {1, 1}, {0, kBar}, {0, -kBar / 2}},
                          {{0, 0}, {1, 0}, {0, kBar}, {0, kBar / 2}},
                          {{0, 0}, {0, 1}, {kBar, 0}, {kBar / 2, 0}},
                          {{1, 0}, {1, 1}, {kBar, 0}, {-kBar / 2, 0}}};
    for (const auto& side : sides) {
        auto& bar = host.createObject("FocusBar", &frame);
        auto& r = bar.addComponent<eng::UiRect>();
        r.anchorMin = side.min;
        r.anchorMax = side.max;
        r.sizeDelta = side.size;
        r.anchoredPosition = side.position;
        auto& image = bar.addComponent<eng::Image>();
        image.color = kYellow;
        image.raycastTarget = false;
    }
    frame.setActive(false);
    f.frame = &frame;
    f.home = &home;
    return f;
}

void FocusFrame::lateUpdate() {
    if (!frame) return;
    auto* events = eng::EventSystem::current(&host());
    eng::Selectable* now = events ? events->selected() : nullptr;
    if (now && !now->isActiveAndEnabled()) now = nullptr;
    // Unchanged focus needs no work, with one exception: if both are null while the frame is still
    // active, as when on_ has emptied by itself, the frame must still be hidden.
    if (now == on_.get() && (now || !frame->activeSelf())) return;
    on_.reset(now);
    if (now) {
        frame->setParent(&now->gameObject(), false);
        frame->setActive(true);
    } else {
        frame->setActive(false);
        if (home) frame->setParent(home.get(), false);
    }
}

void MenuModal::onEnable() {
    disabled_.clear();
    if (!behind) return;
    for (auto* s : behind->getComponentsInChildren<eng::Selectable>(true)) {
        // Widgets of the dialog itself stay (when it sits inside the screen it covers).
        bool inDialog = false;
        for (const eng::GameObject* p = &s->gameObject(); p; p = p->parent()) {
            if (p == &gameObject()) inDialog = true;
        }
        // Widgets that were already locked are not recorded, so onDisable does not unlock
        // something the dialog never locked.
        if (inDialog || !s->interactable) continue;
        s->interactable = false;
        disabled_.emplace_back(s);
    }
}

void MenuModal::onDisable() {
    for (auto& s : disabled_) {
        if (s) s->interactable = true;
    }
    disabled_.clear();
}

}  // namespace content::menu
