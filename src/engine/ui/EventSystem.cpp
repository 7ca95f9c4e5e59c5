/*
 * Turns pointer positions and navigation moves into calls on widgets. Each update clears the hover
 * marks and runs the input modules, which call back into processPointer, navigate and submit. A
 * pointer position passes through the sorted canvases to the topmost graphic, then up its parents
 * to a widget. A map keyed by pointer id remembers which widget was pressed between calls, and one
 * selected widget is shared by presses and navigation. Widget handlers are called through the
 * host's guarded().
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInputModule.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cfloat>

namespace eng {

namespace {
// Enabled event systems in the order they were enabled, which is the order current() searches. The
// list is built on first use, so it exists however early a system registers.
std::vector<EventSystem*>& registry() {
    static std::vector<EventSystem*> list;
    return list;
}

// Canvases in the order the pointer meets them: overlays, then camera canvases, then world
// canvases; higher sorting order first; world canvases nearer the camera first.
void pointerOrder(const FrameHost& host, std::vector<Canvas*>& canvases) {
    Canvas::allCanvases(&host, canvases);
    if (canvases.size() < 2) return;
    // Each canvas's place in the order, worked out once rather than at every comparison.
    struct Key {
        Canvas* canvas;
        int rank;
        int sortingOrder;
        float distance;
    };
    // Kept between calls so its capacity is reused; each thread has its own buffer, and it must be
    // cleared before filling.
    thread_local std::vector<Key> keys;
    keys.clear();
    for (Canvas* c : canvases) {
        Key k{c, 0, c->sortingOrder, 0.0f};
        switch (c->renderMode) {
            case CanvasRenderMode::ScreenSpaceOverlay:
                k.rank = 2;
                break;
            case CanvasRenderMode::ScreenSpaceCamera:
                k.rank = 1;
                break;
            case CanvasRenderMode::WorldSpace:
                // Distance matters only between world canvases of equal sorting order. One without
                // an event camera keeps distance 0 and so comes before those farther away.
                if (Camera* cam = c->eventCamera())
                    k.distance =
                        glm::length(c->transform().position() - cam->transform().position());
                break;
        }
        keys.push_back(k);
    }
    auto before = [](const Key& a, const Key& b) {
        if (a.rank != b.rank) return a.rank > b.rank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.distance < b.distance;
    };
    // A stable insertion sort (a handful of canvases; std::stable_sort would allocate a buffer
    // every frame): canvases that tie keep the order they came in.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key k = keys[i];
        std::size_t j = i;
        // Only a strictly earlier key moves forward. Overlays with sorting orders 0, 5, 5 end as
        // 5, 5, 0, with the two fives still in their incoming order.
        for (; j > 0 && before(k, keys[j - 1]); --j)
            keys[j] = keys[j - 1];
        keys[j] = k;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        canvases[i] = keys[i].canvas;
}

// A raycast target that catches a canvas point.
bool catches(const Graphic& g, glm::vec2 canvasPoint) {
    if (!g.raycastTarget) return false;
    // Both alphas count: a graphic with colour alpha 1 under a tint of alpha 0 lets the pointer
    // through, unless catchesWhenClear is set.
    if (!g.catchesWhenClear && g.color.a * g.tint().a <= 0.0f) return false;
    const UiRect* r = g.rect();
    return r && r->canvasRect().contains(canvasPoint);
}
}  // namespace

EventSystem* EventSystem::current(const FrameHost* host) {
    for (auto* e : registry()) {
        if (e->isActiveAndEnabled() && (!host || &e->host() == host)) return e;
    }
    return nullptr;
}

void EventSystem::onEnable() {
    auto& r = registry();
    // Enabling twice must not list the system twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void EventSystem::onDisable() {
    std::erase(registry(), this);
    // Presses in progress are dropped here without a pointerUp or a click.
    pointers_.clear();
}
EventSystem::~EventSystem() {
    std::erase(registry(), this);
}

// Flips y and scales points to pixels: with 2 pixels per point and a screen 1000 pixels high, (10,
// 20) becomes (20, 960). toInputCoordinates undoes exactly this, so the two must change together.
glm::vec2 EventSystem::fromInputCoordinates(glm::vec2 p) {
    const float k = Screen::pixelsPerPoint();
    return {p.x * k, static_cast<float>(Screen::height()) - p.y * k};
}

glm::vec2 EventSystem::toInputCoordinates(glm::vec2 p) {
    const float k = Screen::pixelsPerPoint();
    return {p.x / k, (static_cast<float>(Screen::height()) - p.y) / k};
}

std::vector<Graphic*> EventSystem::raycastAll(glm::vec2 screen) const {
    std::vector<Graphic*> out;
    std::vector<Canvas*> canvases;
    pointerOrder(host(), canvases);
    for (Canvas* c : canvases) {
        glm::vec2 cp;
        if (!c->screenToCanvasPoint(screen, cp)) continue;
        std::vector<Graphic*> hits;
        c->forEachGraphicKept([&](Graphic& g) {
            if (catches(g, cp)) hits.push_back(&g);
        });
        // Drawn last is on top.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

// Must keep the same canvas order and the same catches() test as raycastAll, or the two would
// disagree about what is on top.
Graphic* EventSystem::topmostAt(glm::vec2 screen) const {
    // The first of raycastAll, without the list: the last hit drawn on the first canvas hit.
    pointerOrder(host(), canvases_);
    for (Canvas* c : canvases_) {
        glm::vec2 cp;
        if (!c->screenToCanvasPoint(screen, cp)) continue;
        // Drawn last is on top: the search runs from the top down.
        if (Graphic* top = c->topmostGraphicKept([&](const Graphic& g) { return catches(g, cp); }))
            return top;
    }
    return nullptr;
}

Selectable* EventSystem::widgetAt(glm::vec2 screen) const {
    Graphic* top = topmostAt(screen);
    if (!top) return nullptr;
    // The walk goes from the graphic towards the root, so a label inside a button finds the
    // button. A widget that is not interactable is still returned, which keeps the pointer from
    // reaching anything behind it.
    for (const GameObject* o = &top->gameObject(); o; o = o->parent()) {
        for (auto* s : o->getComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
        // Tested after the object's own widgets, so a widget on the canvas object itself still
        // counts but nothing above the canvas does.
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

bool EventSystem::isPointerOverUi(glm::vec2 screen) const {
    return topmostAt(screen) != nullptr;
}

void EventSystem::setSelected(Selectable* s) {
    // Selecting the same widget again sends no notifications. Otherwise the old widget is told
    // first, while selected_ still names it, and the new one after selected_ has changed.
    if (selected_.get() == s) return;
    if (auto* old = selected_.get()) old->setSelected(false);
    selected_.reset(s);
    if (s) s->setSelected(true);
}

// Advances one pointer by one step. Pressed and released may both be true in one call: the widget
// then gets pointerDown, pointerUp and possibly pointerClick, with no drag between them.
void EventSystem::processPointer(int id, glm::vec2 screen, bool pressed, bool released) {
    PointerState& st = pointers_[id];
    Selectable* under = widgetAt(screen);
    st.hovered.reset(under);
    if (under && under->isInteractable()) under->setHovered(true);
    PointerEvent ev{id, screen, st.pressPosition};

    if (pressed) {
        // Set even when nothing interactable is underneath. The pressed widget then stays empty,
        // so sliding onto a button and releasing there does not click it.
        st.down = true;
        st.pressPosition = screen;
        ev.pressPosition = screen;
        st.pressed.reset();
        if (under && under->isInteractable()) {
            st.pressed.reset(under);
            setSelected(under);
            host().guarded(*under, "pointerDown", [&] { under->pointerDown(ev); });
        }
    } else if (st.down && !released) {
        // Goes to the widget that took the press, even when the pointer has left it, and on every
        // held call whether or not the pointer moved.
        if (auto* p = st.pressed.get()) host().guarded(*p, "drag", [&] { p->drag(ev); });
    }
    if (released && st.down) {
        st.down = false;
        Selectable* p = st.pressed.get();
        // Cleared before the handlers run, so the press is already over when they are called.
        st.pressed.reset();
        if (p) {
            host().guarded(*p, "pointerUp", [&] { p->pointerUp(ev); });
            // Interactability is read after pointerUp, so a widget that turns itself off in that
            // handler gets no click. Releasing over another widget gives pointerUp alone.
            if (p == under && p->isInteractable())
                host().guarded(*p, "pointerClick", [&] { p->pointerClick(ev); });
        }
    }
}

void EventSystem::releasePointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Still set only if the pointer goes away while holding a widget. That widget gets pointerUp
    // at its press position and no click; after an ordinary release there is only the entry to
    // erase.
    if (auto* p = it->second.pressed.get()) {
        PointerEvent ev{id, it->second.pressPosition, it->second.pressPosition};
        host().guarded(*p, "pointerUp", [&] { p->pointerUp(ev); });
    }
    pointers_.erase(it);
}

void EventSystem::navigate(MoveDirection d) {
    Selectable* cur = selected_.get();
    // A selected widget that has been disabled counts as no selection, so navigation starts
    // afresh.
    if (cur && !cur->isActiveAndEnabled()) cur = nullptr;
    auto candidates = Selectable::all(&host());
    // What remains has a UiRect on a canvas, which the loops below rely on when they dereference
    // it unchecked.
    std::erase_if(candidates, [](Selectable* s) {
        return !s->isInteractable() || !s->getComponent<UiRect>() ||
               !s->getComponent<UiRect>()->canvas();
    });
    if (!cur) {
        Selectable* first = firstSelected.get();
        if (!first || !first->isInteractable()) {
            // Start from the top-left-most widget.
            first = nullptr;
            float best = -FLT_MAX;
            for (auto* s : candidates) {
                const glm::vec2 c = s->getComponent<UiRect>()->screenRect().center();
                // With y up, high and left scores best: a centre at (100, 500) gives 400, while
                // (300, 500) and (100, 300) both give 200.
                const float score = c.y - c.x;
                if (score > best) {
                    best = score;
                    first = s;
                }
            }
        }
        // Passes null when there are no candidates, which clears the selection. The move that
        // starts navigation only selects; it does not also step in its direction.
        setSelected(first);
        return;
    }
    // The widget has first say: when it reports the move as used, the selection stays where it is.
    if (cur->move(d)) return;
    const UiRect* r = cur->getComponent<UiRect>();
    if (!r) return;
    const glm::vec2 from = r->screenRect().center();
    const glm::vec2 dir = d == MoveDirection::Left    ? glm::vec2(-1, 0)
                          : d == MoveDirection::Right ? glm::vec2(1, 0)
                          : d == MoveDirection::Up    ? glm::vec2(0, 1)
                                                      : glm::vec2(0, -1);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (auto* s : candidates) {
        if (s == cur) continue;
        const glm::vec2 v = s->getComponent<UiRect>()->screenRect().center() - from;
        const float along = glm::dot(v, dir);
        // Drops widgets behind or exactly beside the current one. It also rules out a zero v, so
        // the division below is defined.
        if (along <= 0.0f) continue;
        // Prefer near widgets straight ahead (Unity's rule: cos / distance).
        const float score = along / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) setSelected(best);
}

void EventSystem::submit() {
    Selectable* s = selected_.get();
    // Checked at the time of the call, since the widget may have stopped being interactable after
    // it was selected.
    if (s && s->isInteractable()) host().guarded(*s, "submit", [&] { s->submit(); });
}

void EventSystem::update() {
    ControlInput* in = input ? input : eng::current<ControlInput>();
    if (!in) return;
    // Must come before the modules: processPointer only ever sets hover to true, so a widget the
    // pointer has left loses its mark here.
    Selectable::clearHovered(&host());
    if (in->claimed()) {
        // A screen above the game (a full-screen ad) has the input: what the UI held lets go
        // without a click, and nothing is hovered, dragged, moved to or pressed meanwhile.
        while (!pointers_.empty())
            releasePointer(pointers_.begin()->first);
        return;
    }
    // Copy: a handler may add or remove modules.
    auto comps = gameObject().components();
    for (auto& c : comps) {
        auto* m = componentCast<UiInputModule>(c.get());
        if (!m || !m->isActiveAndEnabled()) continue;
        host().guarded(*m, "process", [&] { m->process(*this, *in); });
    }
}

}  // namespace eng
