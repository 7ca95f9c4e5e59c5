#pragma once
// The trigger volume around a traffic vehicle that counts an overtake: the bike must pass more
// than 20 units through it between entering and leaving it.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class CloseCall : public eng::Component {
  public:
    // A pass longer than this counts (exactly this does not).
    static constexpr float kPassLength = 20.0f;

    // The names scripts use.
    static void bind(eng::Binder<CloseCall>& b);

    // The bike came in: remember where.
    void onTriggerEnter(eng::Collider& other) override;
    // The bike went out: a pass long enough is an overtake.
    void onTriggerExit(eng::Collider& other) override;

    glm::vec3 entrancePoint{0.0f};  // where the bike was when it came in
};

}  // namespace game
