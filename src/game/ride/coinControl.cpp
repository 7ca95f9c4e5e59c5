/*
 * Carries a coin from the bike's touch to its collection and resizes its trigger box for magnet
 * power. The bike sets moveToPlayer from its own trigger handler, and update() then closes the gap
 * frame by frame until the coin arrives and is destroyed. Magnet power and the crash arrive as
 * events of the bike, heard between onEnable() and onDisable().
 */
#include "game/ride/coinControl.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "game/audio/SoundController.h"
#include "game/hud/NitrousIndicator.h"
#include "game/ride/playerBIKEControl.h"

#include <glm/geometric.hpp>

namespace game {

bool coinControl::isONMagetPower = false;

void coinControl::bind(eng::Binder<coinControl>& b) {
    b.value("isONMagetPower", &isONMagetPower);
    b.value("moveToPlayer", &coinControl::moveToPlayer);
    b.value("originalScale", &coinControl::originalScale);
    b.getter("boxSize", [](coinControl& c) { return c.box ? c.box->size() : glm::vec3(0.0f); });
    b.method("onMagenetPower", &coinControl::onMagenetPower);
    b.method("offMagenetPower", &coinControl::offMagenetPower);
    b.method("resetSize", &coinControl::resetSize);
}

void coinControl::onEnable() {
    thisTrans = &gameObject();
    box = getComponent<eng::BoxCollider>();
    // The size is saved before the magnet check below, which may enlarge the box; in the other
    // order resetSize() would restore the large box.
    if (auto* b = box.get()) originalScale = b->size();
    playerBIKEControl::switchOnMagnetPower.subscribe(this, [this] { onMagenetPower(); });
    playerBIKEControl::switchOFFMagnetPower.subscribe(this, [this] { offMagenetPower(); });
    playerBIKEControl::gameEnded.subscribe(this, [this] { onGameEnd(); });
    // A coin enabled while the power is already on has missed the event, so it catches up from the
    // shared flag.
    if (isONMagetPower) onMagenetPower();
}

void coinControl::onDisable() {
    playerBIKEControl::switchOnMagnetPower.unsubscribe(this);
    playerBIKEControl::switchOFFMagnetPower.unsubscribe(this);
    playerBIKEControl::gameEnded.unsubscribe(this);
}

void coinControl::onMagenetPower() {
    isONMagetPower = true;
    if (auto* b = box.get()) b->setSize(glm::vec3(kMagnetBox));
}

void coinControl::offMagenetPower() {
    isONMagetPower = false;
    resetSize();
}

void coinControl::resetSize() {
    if (auto* b = box.get()) b->setSize(originalScale);
}

void coinControl::onGameEnd() {
    host().destroy(gameObject());
}

void coinControl::update() {
    if (!moveToPlayer) return;
    auto* root = thisTrans.get();
    if (!root) return;
    auto& t = root->transform();
    const glm::vec3 target = playerBIKEControl::thisPosition;
    const glm::vec3 from = t.position();
    const float step = kPullStep * playerBIKEControl::isDoubleSpeed;
    const glm::vec3 gap = target - from;
    const float distance = glm::length(gap);
    // A fixed step per frame, as the coin's pull has always been.
    t.setPosition(distance <= step ? target : from + gap * (step / distance));
    // Arrival is judged along Z alone, so a coin that the bike has drawn level with or passed
    // counts as collected even if it is still off to the side.
    if (t.position().z > target.z) return;

    moveToPlayer = false;
    // The limit is tested before adding, so a reserve of 99.9 still rises to 100.2.
    if (NitrousIndicator::NitrousCount < 100.0f) NitrousIndicator::NitrousCount += kNitrousPerCoin;
    if (auto* sound = SoundController::Static.get()) {
        sound->playCoinHit();
    } else {
        eng::logger("ride")->warn("coin: no sound controller");
    }
    host().destroy(gameObject());
}

}  // namespace game
