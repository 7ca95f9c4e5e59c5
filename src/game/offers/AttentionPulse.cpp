/*
 * Runs a cosine-shaped size pulse on its object's rectangle, keeping the phase between frames as a
 * fraction of one beat.
 */
#include "game/offers/AttentionPulse.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <numbers>

namespace game {

void AttentionPulse::bind(eng::Binder<AttentionPulse>& b) {
    b.value("period", &AttentionPulse::period);
    b.value("amplitude", &AttentionPulse::amplitude);
}

void AttentionPulse::update() {
    auto* rect = getComponent<eng::UiRect>();
    if (!rect || period <= 0.0f) return;
    phase_ = std::fmod(phase_ + host().clock().unscaledDelta / period, 1.0);
    // Phase 0 gives exactly 1, so a reset matches full size; phase 0.5 with amplitude 0.06 gives 1
    // + 0.03 * 2 = 1.06.
    const float s =
        1.0f +
        amplitude * 0.5f * (1.0f - static_cast<float>(std::cos(2.0 * std::numbers::pi * phase_)));
    rect->scale = {s, s};
}

void AttentionPulse::onDisable() {
    phase_ = 0.0;
    if (auto* rect = getComponent<eng::UiRect>()) rect->scale = {1.0f, 1.0f};
}

}  // namespace game
