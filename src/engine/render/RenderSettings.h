#pragma once
// The scene's look: fog, the gradient sky and ambient light. A scene builder sets them when it
// builds (and calls reset() first so nothing leaks from the scene before).

#include "engine/render/Material.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace eng {

// How fog thickens with distance.
enum class FogMode { Linear, Exponential, ExponentialSquared };
// Where ambient light comes from: one colour, or sky / horizon / ground colours by normal.
enum class AmbientMode { Flat, Gradient };

class RenderSettings {
  public:
    // The settings of the running scene.
    static RenderSettings& current();
    // Back to the defaults: no fog, the default sky, grey-blue gradient ambient.
    void reset();

    bool fog = false;                            // fog on or off
    FogMode fogMode = FogMode::Linear;           // linear or exponential
    glm::vec4 fogColor{0.6f, 0.7f, 0.8f, 1.0f};  // what far things fade to
    float fogStart = 20.0f;                      // linear: no fog nearer than this
    float fogEnd = 300.0f;                       // linear: full fog from here
    float fogDensity = 0.01f;                    // exponential modes

    // The sky drawn by cameras that clear to the sky (see makeGradientSky); null: plain colour.
    std::shared_ptr<Material> skybox;
    // False when the world hides the sky below the horizon (a ground that reaches into the fog):
    // the sky is then drawn above the horizon only, and any gap under it shows the horizon
    // colour the view is cleared to. Spares a software renderer most of the sky's pixels.
    bool skyBelowHorizon = true;

    AmbientMode ambientMode = AmbientMode::Gradient;           // flat or gradient
    glm::vec4 ambientLight{0.4f, 0.4f, 0.45f, 1.0f};           // flat ambient
    glm::vec4 ambientSkyColor{0.55f, 0.62f, 0.75f, 1.0f};      // gradient: from above
    glm::vec4 ambientEquatorColor{0.45f, 0.45f, 0.48f, 1.0f};  // gradient: from the side
    glm::vec4 ambientGroundColor{0.25f, 0.23f, 0.2f, 1.0f};    // gradient: from below
    float ambientIntensity = 1.0f;                             // multiplies the ambient

    // A gradient sky material: top, horizon and bottom colours; `exponent` sharpens the
    // horizon band (1 = even blend).
    static std::shared_ptr<Material> makeGradientSky(glm::vec4 top, glm::vec4 horizon,
                                                     glm::vec4 bottom, float exponent = 1.0f);
    // Sets the gradient ambient from the sky's colours (dimmed, as bounce light is), so the
    // models pick up the sky's tint; nothing without a sky.
    void refreshAmbientFromSky(float strength = 0.8f);
    // The ambient colour for a surface normal (what the shader computes), for tests and tools.
    glm::vec3 ambientFor(const glm::vec3& normal) const;
    // The fog amount 0..1 at a distance.
    float fogFactor(float distance) const;
};

}  // namespace eng
