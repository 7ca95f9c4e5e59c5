/*
 * Makes two toggles act as one choice and stores it as 1 for headset or 0 for normal. awake shows
 * the stored mode and start attaches the listeners afterwards, so that first display stores
 * nothing. From then on the handler of the toggle switched on stores its mode, locks its own
 * toggle, and frees and switches off the other.
 */
#include "game/vr/vrToggle.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"

namespace game {

namespace {

void setState(const eng::Ref<eng::Toggle>& t, bool on, bool locked) {
    auto* toggle = t.get();
    if (!toggle) return;
    toggle->setIsOn(on, false);
    toggle->interactable = !locked;
}

void storeVr(int value) {
    if (auto* store = eng::current<eng::SettingsStore>()) {
        store->setInt(keys::kVr, value);
    } else {
        eng::logger("vr")->error("headset toggle: no settings store; the mode is not saved");
    }
}

}  // namespace

void vrToggle::bind(eng::Binder<vrToggle>& b) {
    // What the two toggles show, for scripts that check the menu.
    b.getter("headsetOn", [](const vrToggle& t) {
        auto* toggle = t.vrTogglebtn.get();
        return toggle && toggle->isOn();
    });
    b.getter("normalOn", [](const vrToggle& t) {
        auto* toggle = t.simpleToggleButton.get();
        return toggle && toggle->isOn();
    });
}

void vrToggle::awake() {
    showStoredMode();
}

void vrToggle::showStoredMode() {
    const bool headset = headsetModeOn();
    setState(vrTogglebtn, headset, headset);
    setState(simpleToggleButton, !headset, !headset);
}

void vrToggle::start() {
    // The listeners hold a plain pointer to this component, so it must still exist whenever a
    // toggle reports a change.
    if (auto* t = vrTogglebtn.get())
        t->onValueChanged.addListener([this](bool on) { toggleValueChanged(on); });
    if (auto* t = simpleToggleButton.get())
        t->onValueChanged.addListener([this](bool on) { simpleValueChanged(on); });
}

void vrToggle::toggleValueChanged(bool _state) {
    // When the other toggle's handler switches this one off, the change can arrive here as false;
    // returning at once keeps it from storing a mode or undoing the choice.
    if (!_state) return;
    storeVr(1);
    auto* normal = simpleToggleButton.get();
    if (normal) normal->interactable = true;
    if (auto* headset = vrTogglebtn.get()) headset->interactable = false;
    if (normal) normal->setIsOn(false);
}

void vrToggle::simpleValueChanged(bool _state) {
    if (!_state) return;
    storeVr(0);
    if (auto* normal = simpleToggleButton.get()) normal->interactable = false;
    if (auto* headset = vrTogglebtn.get()) {
        headset->setIsOn(false);
        headset->interactable = true;
    }
}

}  // namespace game
