/*
 * Makes two road blocks leapfrog each other. onTriggerEnter() moves the partner, locks this block
 * through justOnce and schedules SwitchRoadBlocks() to unlock it, while the crash event leads to
 * cancelDestroy(), which drops that timer.
 */
#include "game/ride/RoadGenerator.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/ride/playerBIKEControl.h"

#include <string>

namespace game {

std::int32_t RoadGenerator::roadBlockCount = 1;

void RoadGenerator::bind(eng::Binder<RoadGenerator>& b) {
    b.value("roadBlockCount", &roadBlockCount);
    b.value("justOnce", &RoadGenerator::justOnce);
    b.value("BlockDistance", &RoadGenerator::BlockDistance);
    b.getter("otherRoadBlock", [](RoadGenerator& r) {
        return r.otherRoadBlock ? r.otherRoadBlock->name() : std::string();
    });
    b.method("SwitchRoadBlocks", &RoadGenerator::SwitchRoadBlocks);
    b.method("cancelDestroy", &RoadGenerator::cancelDestroy);
}

void RoadGenerator::onEnable() {
    playerBIKEControl::gameEnded.subscribe(this, [this] { cancelDestroy(); });
}

void RoadGenerator::onDisable() {
    playerBIKEControl::gameEnded.unsubscribe(this);
}

void RoadGenerator::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag().find("Player") == std::string::npos || justOnce) return;
    auto* block = otherRoadBlock.get();
    if (!block) {
        eng::logger("road")->error("road block '{}' has no partner block to move",
                                   gameObject().name());
        return;
    }
    block->setName("road" + std::to_string(roadBlockCount));
    ++roadBlockCount;
    block->transform().translate({0.0f, 0.0f, BlockDistance});
    // The lock sits on the block that was entered, not on the one that moved. Without it, a second
    // entry within the half second would push the partner another BlockDistance ahead.
    justOnce = true;
    // The timer goes by name, so this string has to match the ones in bind() and cancelDestroy().
    schedule("SwitchRoadBlocks", kLockSeconds);
}

void RoadGenerator::SwitchRoadBlocks() {
    justOnce = false;
}

void RoadGenerator::cancelDestroy() {
    cancelScheduled("SwitchRoadBlocks");
}

}  // namespace game
