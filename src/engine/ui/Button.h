#pragma once
// A push button: a click (press and release on it), Enter / pad A while selected, or a gaze
// dwell calls its onClick listeners, scene-wired ones first, then code ones.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
  public:
    // The click's listeners.
    UiEvent<> onClick;

    // Shorthands for onClick's listener calls.
    ListenerId addListener(std::function<void()> f) { return onClick.addListener(std::move(f)); }
    bool removeListener(ListenerId id) { return onClick.removeListener(id); }
    void removeAllListeners() { onClick.removeAllListeners(); }
    void addSceneListener(std::function<void()> f) { onClick.addSceneListener(std::move(f)); }

    // Clicks it as the player would: nothing unless interactable.
    void press();
    // Number of clicks delivered since start.
    int clickCount() const { return clicks_; }

    // A click or submit presses it.
    void pointerClick(const PointerEvent& e) override;
    void submit() override;

  private:
    int clicks_ = 0;
};

}  // namespace eng
