#pragma once
// The gamepad label: once a second of game time it looks for a connected gamepad and says so.
// It only reports; the parts that read controls read them themselves. The checks pause while
// time is stopped, so a pad plugged in during a pause shows a second after the game goes on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class GamepadConnectivity : public eng::Component {
  public:
    // What the label says after a check.
    static constexpr const char* kConnectedText = "Gamepad Connected";
    static constexpr const char* kDisconnectedText = "No Gamepad Connected!";

    // The names scripts use.
    static void bind(eng::Binder<GamepadConnectivity>& b);

    eng::Ref<eng::Label> gamepadStatusText;  // the status label (set in the scene)
    float checkInterval = 1.0f;              // seconds of game time between checks
    float timer = 0.0f;                      // game time since the last check

    // Counts game time and checks when the interval is over.
    void update() override;
    // One check of the input system's devices; writes the label.
    void CheckGamepadConnection2();
};

}  // namespace game
