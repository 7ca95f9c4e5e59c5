#pragma once
// A coin on the road. The bike's touch counts it, removes its trigger box and sends it flying
// to the bike; on arrival it tops up the nitrous reserve, plays the coin sound and goes. While
// magnet power is on, every coin's trigger box is 9 × 9 × 9, so the bike collects from farther
// away. A crash removes every coin.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

#include <glm/vec3.hpp>

namespace game {

class coinControl : public eng::Component {
  public:
    // Box edge while magnet power is on, in the coin's own units.
    static constexpr float kMagnetBox = 9.0f;
    // Distance a flying coin covers each frame, times the speed multiplier.
    static constexpr float kPullStep = 2.0f;
    // Nitrous a collected coin adds while the reserve is below 100.
    static constexpr float kNitrousPerCoin = 0.3f;

    // The names scripts use.
    static void bind(eng::Binder<coinControl>& b);

    // Finds the root and the trigger box, listens for magnet power and the crash.
    void onEnable() override;
    // Stops listening.
    void onDisable() override;
    // Flies toward the bike while sent there.
    void update() override;

    // Magnet power is on; shared by every coin. The run director clears it at the start of a run.
    static bool isONMagetPower;

    eng::Ref<eng::BoxCollider> box;       // the coin's trigger box
    glm::vec3 originalScale{1.0f};        // the box size to restore after magnet power
    bool moveToPlayer = false;            // flying to the bike
    eng::Ref<eng::GameObject> thisTrans;  // the coin's root

    // Magnet power came on: the big box.
    void onMagenetPower();
    // Magnet power ended: the box as it was.
    void offMagenetPower();
    // The crash: the coin goes.
    void onGameEnd();
    // Restores the box size.
    void resetSize();
};

}  // namespace game
