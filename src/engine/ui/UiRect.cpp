/*
 * Works out where a UI element lies from its anchors, pivot and size, afresh on each call. space
 * climbs to the nearest ancestor that has a rectangle or a canvas and returns an unscaled
 * rectangle with a multiply-and-add mapping to canvas units. canvasRect applies that mapping;
 * drawRect and screenRect convert its result through the canvas, or return it unchanged when there
 * is none.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cfloat>

namespace eng {

void UiRect::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The delta covers both sides: an inset of 10 in a parent 200 wide leaves 180.
    sizeDelta = {-2 * inset, -2 * inset};
    anchoredPosition = {0, 0};
}

void UiRect::anchorAt(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotAt;
}

Canvas* UiRect::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) return c;
    }
    return nullptr;
}

UiRect::Space UiRect::space() const {
    // On an object with its own Canvas the anchors, size and scale here are ignored.
    if (auto* own = gameObject().getComponent<Canvas>()) {
        return {own->rootRect(), glm::vec2(1.0f), glm::vec2(0.0f)};
    }
    // Used when no ancestor has a rectangle or a canvas: the window itself is the parent.
    Space parent{
        Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
        glm::vec2(1.0f), glm::vec2(0.0f)};
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (auto* r = o->getComponent<UiRect>()) {
            parent = r->space();
            break;
        }
        if (auto* c = o->getComponent<Canvas>()) {
            parent = {c->rootRect(), glm::vec2(1.0f), glm::vec2(0.0f)};
            break;
        }
    }
    const Rect& pr = parent.local;
    const glm::vec2 aMin = pr.min() + anchorMin * pr.size();
    const glm::vec2 aMax = pr.min() + anchorMax * pr.size();
    // In a parent from 0 to 200, anchors and pivot of 0.5 with a delta of 100 put the pivot at 100
    // and the rectangle at 50 to 150.
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Space s;
    s.local =
        Rect{pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
    // Scaling about the pivot: p' = p * scale + pivot * (1 - scale), then the parent's mapping.
    s.mulToCanvas = parent.mulToCanvas * scale;
    // With that pivot at 100, scale 0.5 and an unscaled parent, the offset is 50: the edges 50 and
    // 150 map to 75 and 125, and 100 stays put.
    s.addToCanvas = parent.mulToCanvas * (pivotPoint * (1.0f - scale)) + parent.addToCanvas;
    return s;
}

Rect UiRect::canvasRect() const {
    const Space s = space();
    glm::vec2 a = s.local.min() * s.mulToCanvas + s.addToCanvas;
    glm::vec2 b = s.local.max() * s.mulToCanvas + s.addToCanvas;
    // A negative scale swaps the corners, so they are sorted again.
    return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}

Rect UiRect::drawRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    if (!c) return r;
    return Rect::fromMinMax(c->toDrawSpace(r.min()), c->toDrawSpace(r.max()));
}

Rect UiRect::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    if (!c) return r;
    const glm::vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    // Projection can tilt the rectangle, so two opposite corners would not be enough to bound it.
    for (auto p : corners) {
        glm::vec2 s = c->canvasToScreenPoint(p);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect::fromMinMax(lo, hi);
}

}  // namespace eng
