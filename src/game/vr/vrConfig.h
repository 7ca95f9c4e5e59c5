#pragma once
// The headset mode's set-up of the ride scene. Only the fail panel that the run director opens
// lives here for now; the full component adds the headset rig, its canvases and the pause
// switch between the normal and the headset camera.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class vrConfig : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<vrConfig>& b);

    // The headset run-over panel (set in the scene).
    eng::Ref<eng::GameObject> vrLevelFailobj;

    // Shows the run-over panel at the end of a headset run; the game goes on slightly slowed.
    void vrLevelFail();
};

}  // namespace game
