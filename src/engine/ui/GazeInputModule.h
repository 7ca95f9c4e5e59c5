#pragma once
// Headset mode: the centre of a camera's view points. Looking at a widget for the dwell time
// clicks it once (look away to click again); the confirm key or pad button clicks at once.

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInputModule.h"

#include "engine/input/Key.h"

namespace eng {

class Selectable;

class GazeInputModule : public UiInputModule {
  public:
    Ref<Camera> camera;             // null: the main camera
    float dwellTime = 1.5f;         // seconds of looking that click
    Key confirmKey = Key::Unknown;  // a key that clicks at once (none by default)
    int confirmButton = 0;          // a pad button that clicks at once (A); -1 none

    // How far the dwell has gone on the current target, 0..1 (for a reticle).
    float progress() const { return dwellTime > 0 ? dwell_ / dwellTime : 0.0f; }
    // The widget looked at, or null.
    Selectable* target() const { return target_.get(); }

    // Points at the view centre and counts the dwell.
    void process(EventSystem& events, ControlInput& input) override;

  private:
    Ref<Selectable> target_;
    float dwell_ = 0.0f;
    bool fired_ = false;
};

}  // namespace eng
