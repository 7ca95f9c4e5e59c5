/*
 * Enabling switches one environment's objects on and writes its fog and sun into shared state;
 * disabling only switches the objects off.
 */
#include "content/ride/world/WorldVariant.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"

namespace content {

void WorldVariant::onEnable() {
    for (auto& m : members) {
        if (auto* o = m.get()) o->setActive(true);
    }
    auto& rs = eng::RenderSettings::current();
    rs.fog = true;
    rs.fogMode = eng::FogMode::Linear;
    rs.fogColor = look.fogColor;
    rs.fogStart = look.fogStart;
    rs.fogEnd = look.fogEnd;
    if (auto* light = sun.get()) {
        light->color = look.sunColor;
        light->intensity = look.sunIntensity;
        light->transform().setEulerAngles(look.sunAngles);
    }
    eng::logger("road")->info("environment '{}'", label);
}

// Fog and sun keep this look until something else sets them. If two variants share a member,
// disabling one after enabling the other leaves it off.
void WorldVariant::onDisable() {
    for (auto& m : members) {
        if (auto* o = m.get()) o->setActive(false);
    }
}

}  // namespace content
