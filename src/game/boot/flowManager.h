#pragma once
// The boot decision: settles consent first (a stored outcome skips it, else the consent object
// is shown and its `GDPRScript` asks), then hands over once per launch: the ad manager's object
// and the splash with its loading bar are shown.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class flowManager : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<flowManager>& b);

    // ---- fields, in scene order; the three objects are hidden until the flow shows them ----
    eng::Ref<eng::GameObject> Splash;     // the splash, carrying LoadingSplash
    eng::Ref<eng::GameObject> AdsManger;  // the ad manager's object
    eng::Ref<eng::GameObject> consent;    // the consent object, carrying GDPRScript
    bool adsActiveFlag = false;           // the hand-over has happened

    // Decides, every frame, whether to ask for consent or to hand over.
    void update() override;

    // The hand-over: at the end of the frame, marks it done and shows the ad manager and splash.
    eng::Routine HandOver();

  private:
    void startHandOver();
    void storeConsent(int value);
    bool handOverStarted_ = false;
};

}  // namespace game
