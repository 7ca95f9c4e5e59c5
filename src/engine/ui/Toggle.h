#pragma once
// An on/off switch: a click flips it; its check graphic shows while on; onValueChanged hears
// every change.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Toggle : public Selectable {
  public:
    // Called with the new state on every change.
    UiEvent<bool> onValueChanged;
    // The check mark, shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear it when it changes and `notify` is true.
    void setIsOn(bool on, bool notify = true);

    // A click or submit flips it.
    void pointerClick(const PointerEvent& e) override;
    void submit() override;
    void awake() override;
    // The check mark may be wired after the toggle was added.
    void start() override;

  private:
    void showGraphic();
    bool isOn_ = false;
};

}  // namespace eng
