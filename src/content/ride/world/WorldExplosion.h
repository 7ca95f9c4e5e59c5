#pragma once
// The dynamite blast: a flash that swells and fades and chunks that fly out and fall, after
// which the effect removes itself.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace content {

class WorldExplosion : public eng::Component {
  public:
    // How long the blast plays, scaled seconds.
    static constexpr double kLifetime = 1.4;

    // Schedules its own removal.
    void start() override;
    // Swells the flash and moves the chunks.
    void update() override;

    eng::Ref<eng::GameObject> flash;  // the fireball
    struct Chunk {
        eng::Ref<eng::GameObject> object;
        glm::vec3 velocity{0.0f};
    };
    std::vector<Chunk> chunks;  // debris

  private:
    float age_ = 0;
};

}  // namespace content
