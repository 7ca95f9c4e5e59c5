/*
 * Keeps one list of enabled lights, joined and left through the enable and disable calls, which
 * all() filters by activity and host.
 */
#include "engine/render/Light.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Light*>& registry() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

std::vector<Light*> Light::all(const FrameHost* host) {
    std::vector<Light*> out;
    for (auto* l : registry()) {
        if (!l->isActiveAndEnabled()) continue;
        if (host && &l->host() != host) continue;
        out.push_back(l);
    }
    return out;
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

void Light::onEnable() {
    auto& r = registry();
    // Checks first, so a repeated enable cannot list a light twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Light::onDisable() {
    std::erase(registry(), this);
}
Light::~Light() {
    // Covers destruction without a disable; a second erase finds nothing.
    std::erase(registry(), this);
}

}  // namespace eng
