#pragma once
// Keeps the headset rig in the rider's seat: at the bike's drawn position, always level and
// facing down the road, so the head's pose alone turns the view (and steers).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ride/GamePlayController.h"

#include <glm/vec3.hpp>

namespace content {

// Where the rider's eyes are, from the bike's root: a little ahead of the helmet, so the view is
// the rider's own and not the inside of the helmet.
inline constexpr glm::vec3 kEyeOffset{0.0f, 1.95f, 0.2f};

class HeadsetSeat : public eng::Component {
  public:
    eng::Ref<game::GamePlayController> director;  // whose bike the seat is on
    glm::vec3 offset = kEyeOffset;                // the eyes from the bike's root

    void lateUpdate() override;
};

}  // namespace content
