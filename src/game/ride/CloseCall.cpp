/*
 * Stores the bike's position when it enters the trigger and, when it leaves, measures the straight
 * line between the two points. A long enough pass is reported to the HUD, and without a HUD it is
 * logged and dropped.
 */
#include "game/ride/CloseCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/hud/UIControl.h"

#include <glm/geometric.hpp>

#include <string>

namespace game {

namespace {
// Matches part of the tag, so a tag such as "Player2" counts too.
bool isBike(const eng::Collider& c) {
    return c.gameObject().tag().find("Player") != std::string::npos;
}
}  // namespace

void CloseCall::bind(eng::Binder<CloseCall>& b) {
    b.value("entrancePoint", &CloseCall::entrancePoint);
}

void CloseCall::onTriggerEnter(eng::Collider& other) {
    if (isBike(other)) entrancePoint = other.gameObject().transform().position();
}

void CloseCall::onTriggerExit(eng::Collider& other) {
    if (!isBike(other)) return;
    const glm::vec3 now = other.gameObject().transform().position();
    // In at z 100 and out at z 121 on a straight path gives 21, which counts; out at z 120 gives
    // 20 and does not.
    if (glm::distance(now, entrancePoint) <= kPassLength) return;
    auto* hud = UIControl::Static.get();
    if (!hud) {
        eng::logger("traffic")->warn("overtake past '{}' not counted: no HUD", gameObject().name());
        return;
    }
    hud->showCoinAwardMessage();
}

}  // namespace game
