#pragma once
// One environment of the ride (countryside, desert, city, snow, night): the roadside groups it
// switches on under every road block, and its light and fog. The environment chooser activates
// the object that carries it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace content {

// The light and fog of an environment.
struct WorldLook {
    glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};  // what the far road fades into
    float fogStart = 80.0f;                      // no fog nearer than this
    float fogEnd = 520.0f;                       // full fog from here
    glm::vec4 sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    float sunIntensity = 1.0f;
    glm::vec3 sunAngles{45.0f, -30.0f, 0.0f};  // Euler degrees of the sun object
};

class WorldVariant : public eng::Component {
  public:
    // Switches the groups on and sets the light and fog.
    void onEnable() override;
    // Switches the groups off.
    void onDisable() override;

    std::string label;                               // "countryside", "desert", ...
    WorldLook look;                                  // light and fog
    std::vector<eng::Ref<eng::GameObject>> members;  // roadside groups under the road blocks
    eng::Ref<eng::Light> sun;                        // the scene's sun
};

}  // namespace content
