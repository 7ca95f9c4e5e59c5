#pragma once
// The switch between the first-person and the third-person camera. Only the flag that the bike
// reads lives here for now; the full component adds the two cameras and SwitchCamera().

#include "engine/core/Component.h"

namespace game {

class CameraModes : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<CameraModes>& b);

    // True while the first-person camera is the active one; true at process start and kept
    // across scene loads.
    static bool fpsmode;
};

}  // namespace game
