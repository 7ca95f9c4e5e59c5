/*
 * Keeps one number inside a range and turns presses, drags and left/right moves into changes of
 * it. All input ends in setValue, which limits the value, refreshes the anchors through
 * updateVisuals and only then tells listeners. A pointer position first becomes a fraction of the
 * track's width in valueFromPointer.
 */
#include "engine/ui/Slider.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Slider::setValue(float v, bool notify) {
    // NaN and infinities leave the value as it was; std::clamp would let NaN through.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    // The anchors are refreshed even for an unchanged value, since setRange may have moved the
    // ends around it: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) host().guarded(*this, "onValueChanged", [&] { onValueChanged.invoke(v); });
}

void Slider::setRange(float min, float max) {
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    // Listeners hear this only if the new range forces the value to change.
    setValue(value_);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float t, bool notify) {
    setValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_), notify);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (auto* f = fillRect.get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = t;
    }
    if (auto* h = handleRect.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

void Slider::valueFromPointer(glm::vec2 screen) {
    // The fill's parent is the track; without a fill, the slider itself.
    const UiRect* track = nullptr;
    if (auto* f = fillRect.get(); f && f->gameObject().parent())
        track = f->gameObject().parent()->getComponent<UiRect>();
    if (!track) track = getComponent<UiRect>();
    if (!track) return;
    const Rect r = track->screenRect();
    if (r.width <= 0) return;
    setNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    if (isInteractable()) valueFromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
    if (isInteractable()) valueFromPointer(e.position);
}

bool Slider::move(MoveDirection d) {
    if (!isInteractable() || (d != MoveDirection::Left && d != MoveDirection::Right)) return false;
    // Without whole numbers a move is a tenth of the range, so 5 in 0..50.
    const float step = wholeNumbers ? 1.0f : (max_ - min_) * 0.1f;
    setValue(value_ + (d == MoveDirection::Right ? step : -step));
    return true;
}

void Slider::awake() {
    Selectable::awake();
    updateVisuals();
}

void Slider::start() {
    updateVisuals();
}

}  // namespace eng
