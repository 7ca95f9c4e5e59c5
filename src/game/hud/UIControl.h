#pragma once
// The in-run HUD. For now it holds what the ride reaches: the published instance, the brake flag,
// the speedometer needle index, the bike's rigid body and the steering scheme, and it starts the
// run director when it becomes active. The full HUD adds the read-outs, the world-space drive
// buttons and keys that set the brake flag and nitrous, the overtake message, pause, restart and
// the banner calls, and hides its panels when the run ends.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class UIControl : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<UIControl>& b);

    // Publishes this HUD and sends "OnGameStart" to the scene's run director.
    void onEnable() override;

    // The HUD of the current ride scene; set each time a HUD becomes active.
    static eng::Ref<UIControl> Static;
    // True while the brake is held; the bike shows its brake smoke and sound while it is set.
    static bool isBrakesOn;

    // Speedometer needle pose: 1 while braking, 2 while nitrous burns; written by the bike.
    int neddleIndex = 0;
    // The bike's rigid body, handed over by the run director at ride start.
    eng::Ref<eng::Rigidbody> playerRigidBody;

    // The steering scheme: the setting "ControlType", 2 when absent (1 tilt, 2 on-screen axis).
    int GetControllType() const;
};

}  // namespace game
