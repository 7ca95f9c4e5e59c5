#pragma once
// A simple ride camera: rides along with the run's bike at a fixed offset, takes up the bike's
// sideways moves smoothly, and looks at a point ahead of it down the road. When the run ends in
// a crash it stays where it is and keeps turning to watch the falling bike.

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace eng {
class Rigidbody;
}  // namespace eng

namespace game {
class GamePlayController;
class playerBIKEControl;
}  // namespace game

namespace content {

class CoreFollowCamera : public eng::Component {
  public:
    // The names scripts use (to tune the view while riding).
    static void bind(eng::Binder<CoreFollowCamera>& b);

    eng::Ref<game::GamePlayController> director;  // whose bike (playerObj) is followed
    glm::vec3 offset{0.0f, 3.1f, -6.4f};          // where the camera sits, from the bike
    glm::vec3 lookAhead{0.0f, 0.8f, 3.5f};        // the point it looks at, from the bike
    float sideShare = 0.85f;  // share of the bike's sideways position the camera takes up
    float sideRate = 4.0f;    // how quickly it does so, per second
    float watchRate = 3.0f;   // how quickly it turns to the crashed bike, per second

    // Follows the bike after every move of the frame.
    void lateUpdate() override;

  private:
    // The bike's body and controller, asked each frame.
    eng::ComponentCache<eng::Rigidbody> body_;
    eng::ComponentCache<game::playerBIKEControl> control_;
    bool placed_ = false;
    float sideX_ = 0;
};

}  // namespace content
