#pragma once
// The mode selection screen: the control-type dialog stores the steering scheme, the traffic
// buttons ("oneway", "twoway") set the traffic mode and open the ride loading panel (the headset
// one in headset mode), "back" and the held back key return to the garage.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class levelSelection : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<levelSelection>& b);

    // 0 = one-way traffic, 1 = two-way traffic; kept across scene loads.
    static int trafficMode;

    // ---- fields ----
    eng::Ref<eng::GameObject> BIKESelection;   // the garage screen
    eng::Ref<eng::GameObject> LoadingPanel;    // the ride loading panel, normal mode
    eng::Ref<eng::GameObject> vrLoadingPanel;  // the ride loading panel, headset mode
    eng::Ref<eng::GameObject> ControlPanel;    // the control-type dialog
    // The screen's animation: the engine has no animation component, so there is never one to
    // cross-fade to "Run" when the screen opens.

    // Stores the steering scheme (1 tilt or head yaw, 2 on-screen buttons) and closes the
    // control dialog; any other value changes nothing.
    void SetControlType(int ct);
    // A mode button was pressed; `obj` is the button's object.
    void OnClickGG(eng::GameObject& obj);

    // The back key.
    void update() override;

  private:
    void setControlTypeByName(float ct);
    void startRide();
    void backToGarage();
};

}  // namespace game
