#pragma once
// The mouse (or the script's pointer): hover, press, drag and click with the primary button.

#include "engine/ui/UiInputModule.h"

namespace eng {

class PointerInputModule : public UiInputModule {
  public:
    void process(EventSystem& events, ControlInput& input) override;
};

}  // namespace eng
