/*
 * Each late update advances two texture offsets by their own rates, then writes both to one
 * material picked by index from the object's renderer. The offsets move before the checks, so a
 * missing or disabled renderer or an index out of range skips only the writing.
 */
#include "game/ride/uvscro.h"

#include "engine/core/FrameHost.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void uvscro::bind(eng::Binder<uvscro>& b) {
    b.value("materialIndex", &uvscro::materialIndex);
    b.value("uvAnimationRate", &uvscro::uvAnimationRate);
    b.value("uvAnimationRate2", &uvscro::uvAnimationRate2);
    b.value("textureName", &uvscro::textureName);
    b.value("textureName2", &uvscro::textureName2);
    b.value("uvOffset", &uvscro::uvOffset);
    b.value("uvOffset2", &uvscro::uvOffset2);
}

void uvscro::lateUpdate() {
    const float dt = host().deltaTime();
    uvOffset += uvAnimationRate * dt;
    uvOffset2 += uvAnimationRate2 * dt;
    auto* r = getComponent<eng::MeshRenderer>();
    // The negative test must precede the cast to an unsigned size below.
    if (!r || !r->enabled() || materialIndex < 0) return;
    const auto& mats = r->materials();
    if (static_cast<std::size_t>(materialIndex) >= mats.size()) return;
    if (auto& m = mats[static_cast<std::size_t>(materialIndex)]) {
        m->setTextureOffset(textureName, uvOffset);
        // Runs second, so when both names are equal, as they are by default, this offset replaces
        // the first.
        m->setTextureOffset(textureName2, uvOffset2);
    }
}

}  // namespace game
