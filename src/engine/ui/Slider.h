#pragma once
// A value between min and max set by dragging across it, or by left/right while selected. The
// fill child's right anchor follows the value (and the handle's anchors, when there is one).

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Slider : public Selectable {
  public:
    // Called with the new value on every change.
    UiEvent<float> onValueChanged;
    Ref<UiRect> fillRect;       // stretched from the left to the value
    Ref<UiRect> handleRect;     // placed at the value (optional)
    bool wholeNumbers = false;  // round the value to whole numbers

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Sets the value (clamped, rounded if whole); listeners hear a change when `notify`.
    void setValue(float v, bool notify = true);
    // Sets the range (max below min is swapped), re-clamping the value.
    void setRange(float min, float max);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    // Sets the value from 0..1 of the range.
    void setNormalizedValue(float t, bool notify = true);

    // Pointer and navigation handling (see Selectable).
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    bool move(MoveDirection d) override;
    void awake() override;
    // The fill may be wired after the slider was added.
    void start() override;

  private:
    void valueFromPointer(glm::vec2 screen);
    void updateVisuals();
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
};

}  // namespace eng
