/*
 * Holds the shared look settings and turns them into an ambient colour for a normal and a fog
 * amount for a distance. Both formulas read the public fields on each call, so a changed field
 * counts at once. The sky's colours reach the ambient fields only when refreshAmbientFromSky
 * copies them.
 */
#include "engine/render/RenderSettings.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

RenderSettings& RenderSettings::current() {
    static RenderSettings s = [] {
        RenderSettings r;
        // The field initialisers leave skybox null; reset adds the default sky.
        r.reset();
        return r;
    }();
    return s;
}

void RenderSettings::reset() {
    *this = RenderSettings{};
    skybox = makeGradientSky({0.24f, 0.45f, 0.78f, 1}, {0.75f, 0.84f, 0.92f, 1},
                             {0.35f, 0.33f, 0.3f, 1}, 1.0f);
}

std::shared_ptr<Material> RenderSettings::makeGradientSky(glm::vec4 top, glm::vec4 horizon,
                                                          glm::vec4 bottom, float exponent) {
    auto m = std::make_shared<Material>("gradient sky");
    m->setColor("_TopColor", top);
    m->setColor("_HorizonColor", horizon);
    m->setColor("_BottomColor", bottom);
    m->setFloat("_Exponent", exponent);
    m->unlit = true;
    return m;
}

void RenderSettings::refreshAmbientFromSky(float strength) {
    if (!skybox) return;
    // Overrides a Flat mode set earlier, in which the three colours below would not count.
    ambientMode = AmbientMode::Gradient;
    ambientSkyColor = glm::vec4(glm::vec3(skybox->color("_TopColor")) * strength, 1.0f);
    ambientEquatorColor = glm::vec4(glm::vec3(skybox->color("_HorizonColor")) * strength, 1.0f);
    ambientGroundColor = glm::vec4(glm::vec3(skybox->color("_BottomColor")) * strength, 1.0f);
}

glm::vec3 RenderSettings::ambientFor(const glm::vec3& n) const {
    if (ambientMode == AmbientMode::Flat) return glm::vec3(ambientLight) * ambientIntensity;
    const float y = std::clamp(n.y, -1.0f, 1.0f);
    // Blends from equator towards sky or ground: y = -0.25 gives three quarters equator and one
    // quarter ground.
    glm::vec3 c = y >= 0
                      ? glm::mix(glm::vec3(ambientEquatorColor), glm::vec3(ambientSkyColor), y)
                      : glm::mix(glm::vec3(ambientEquatorColor), glm::vec3(ambientGroundColor), -y);
    return c * ambientIntensity;
}

float RenderSettings::fogFactor(float d) const {
    if (!fog) return 0.0f;
    switch (fogMode) {
        case FogMode::Linear:
            // With start 20 and end 300, distance 160 gives 140 / 280 = 0.5. An end not beyond the
            // start makes a hard edge at fogEnd and avoids dividing by zero.
            return fogEnd > fogStart ? std::clamp((d - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f)
                                     : (d >= fogEnd ? 1.0f : 0.0f);
        case FogMode::Exponential:
            return 1.0f - std::exp(-fogDensity * d);
        case FogMode::ExponentialSquared:
            return 1.0f - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0.0f;
}

}  // namespace eng
