#pragma once
// The headset-mode switch of the menus: two toggles, headset and normal, of which the selected
// one is on and locked, so the player changes mode by choosing the other one. Choosing one
// stores "VR" at once; the ride scene applies it the next time it is loaded.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace game {

class vrToggle : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<vrToggle>& b);

    // ---- set in the scene ----
    eng::Ref<eng::Toggle> vrTogglebtn;         // headset mode
    eng::Ref<eng::Toggle> simpleToggleButton;  // normal mode

    // Shows the stored mode.
    void awake() override;
    // Shows the stored mode: its toggle on and locked, the other off and free (again after the
    // mode was stored elsewhere, e.g. by the settings screen).
    void showStoredMode();
    // Starts listening to both toggles.
    void start() override;

    // The headset toggle changed: switched on, it stores headset mode.
    void toggleValueChanged(bool _state);
    // The normal toggle changed: switched on, it stores normal mode.
    void simpleValueChanged(bool _state);
};

}  // namespace game
