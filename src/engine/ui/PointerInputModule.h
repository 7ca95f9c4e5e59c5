#pragma once
// The mouse (or the script's pointer): hover, press, drag and click with the primary button.

#include "engine/ui/UiInputModule.h"

namespace eng {

class PointerInputModule : public UiInputModule {
  public:
    // Reports the pointer with its primary button.
    void process(EventSystem& events, ControlInput& input) override;
};

}  // namespace eng
