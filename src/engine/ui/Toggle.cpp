/*
 * Holds an on/off state that clicks and submits flip through setIsOn, which updates the graphic
 * before it tells listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FrameHost.h"

namespace eng {

void Toggle::setIsOn(bool on, bool notify) {
    // Setting the state it already has neither touches the graphic nor notifies.
    if (isOn_ == on) return;
    isOn_ = on;
    showGraphic();
    if (notify) host().guarded(*this, "onValueChanged", [&] { onValueChanged.invoke(on); });
}

void Toggle::showGraphic() {
    if (auto* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::pointerClick(const PointerEvent& e) {
    (void)e;
    submit();
}

void Toggle::submit() {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::start() {
    showGraphic();
}

}  // namespace eng
