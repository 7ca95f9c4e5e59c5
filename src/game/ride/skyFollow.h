#pragma once
// Keeps a sky backdrop around the bike: after every frame it takes the target's X and Z plus an
// offset, at a fixed height, and it stops following once the run has ended in a crash.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace game {

class skyFollow : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<skyFollow>& b);

    // Follows the target.
    void lateUpdate() override;

    eng::Ref<eng::GameObject> targetTrans;  // the object followed (the bike)
    glm::vec3 offset{0.0f};                 // offset in X and Z; the absolute height in Y
};

}  // namespace game
