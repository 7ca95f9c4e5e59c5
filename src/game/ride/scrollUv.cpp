/*
 * Settles on one material at start, then adds rate times frame time to an offset each late update
 * and writes it to the named texture property.
 */
#include "game/ride/scrollUv.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void scrollUv::bind(eng::Binder<scrollUv>& b) {
    b.value("uvAnimationRate", &scrollUv::uvAnimationRate);
    b.value("textureName", &scrollUv::textureName);
    b.value("uvOffset", &scrollUv::uvOffset);
}

void scrollUv::start() {
    // A material assigned beforehand takes precedence over the renderer's.
    if (mat) return;
    if (auto* r = getComponent<eng::MeshRenderer>()) mat = r->material();
    if (!mat) eng::logger("road")->warn("scrollUv on '{}': no material", gameObject().name());
}

void scrollUv::lateUpdate() {
    // Advances even without a material: a rate of 1 over a 0.02 s frame adds 0.02.
    uvOffset += uvAnimationRate * host().deltaTime();
    if (mat) mat->setTextureOffset(textureName, uvOffset);
}

}  // namespace game
