#pragma once
// One block of the endless road. When the bike enters this block's trigger volume, the partner
// block (`otherRoadBlock`, left behind) is renamed and moved `BlockDistance` ahead along its own
// Z axis, so the road never ends. A move locks the block for half a second; a crash cancels the
// pending unlock, so a block that has just moved stays locked for the rest of the run.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace game {

class RoadGenerator : public eng::Component {
  public:
    // How long a block stays locked after a move, scaled seconds.
    static constexpr double kLockSeconds = 0.5;

    // The names scripts and timers use.
    static void bind(eng::Binder<RoadGenerator>& b);

    // Listens for the crash.
    void onEnable() override;
    // Stops listening for the crash.
    void onDisable() override;
    // The bike entering the block moves the partner block ahead.
    void onTriggerEnter(eng::Collider& other) override;

    // Running number for the names of moved blocks; never reset while the program runs.
    static std::int32_t roadBlockCount;

    bool justOnce = false;                     // a move was just made; entries are ignored
    eng::Ref<eng::GameObject> otherRoadBlock;  // the block this one moves ahead
    float BlockDistance = 0;                   // how far it moves, along its own Z

    // Unlocks the block (timer "SwitchRoadBlocks").
    void SwitchRoadBlocks();
    // The bike crashed: the pending unlock is cancelled.
    void cancelDestroy();
};

}  // namespace game
