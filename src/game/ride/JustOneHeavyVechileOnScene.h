#pragma once
// Keeps at most one heavy vehicle (truck, bus) on the road: a newcomer that finds the flag set
// removes itself before its first frame; the one on the road clears the flag once it is behind
// the bike and out of view. The flag is class-wide and survives a restart of the run.

#include "engine/core/Component.h"

namespace game {

class JustOneHeavyVechileOnScene : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<JustOneHeavyVechileOnScene>& b);

    // Removes the newcomer, or takes the road.
    void start() override;
    // Behind the bike and out of view: gone a second later, and the road is free again.
    void onBecameInvisible() override;

    // A heavy vehicle is on the road.
    static bool isHeavyVechileOnScene;
};

}  // namespace game
