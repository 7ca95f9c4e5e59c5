#pragma once
// A light on an object: directional (the sun; shines along the object's forward) or point
// (lamps; fades to nothing at `range`).

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace eng {

class FrameHost;

// The shape of a light.
enum class LightType { Directional, Point };

class Light : public Component {
  public:
    LightType type = LightType::Directional;    // sun or lamp
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};  // light colour
    float intensity = 1.0f;                     // multiplies the colour
    float range = 10.0f;                        // point lights: no light beyond this distance

    // Every enabled light on an active object (of `host` when given), in creation order.
    static std::vector<Light*> all(const FrameHost* host = nullptr);
    // The direction the light travels (directional lights), world space.
    glm::vec3 direction() const;

    // Joins and leaves the light list.
    void onEnable() override;
    void onDisable() override;
    ~Light() override;
};

}  // namespace eng
