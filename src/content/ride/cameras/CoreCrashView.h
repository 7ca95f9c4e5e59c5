#pragma once
// Keeps a crash in the picture of the follow camera. The rig itself keeps doing what the ride
// camera's rules say (it climbs and glides on); this pivot between the rig and the camera lifts
// the view a little, turns it to watch the sliding bike and narrows the lens as the bike gets
// further away, so the bike does not slide out of sight and a vehicle does not pass through the
// lens. Looks only.

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}  // namespace eng

namespace game {
class GamePlayController;
class playerBIKEControl;
}  // namespace game

namespace content {

class CoreCrashView : public eng::Component {
  public:
    // How far the view lifts above the rig, units, and how fast it turns to the bike, per second.
    static constexpr float kLift = 4.0f;
    static constexpr float kWatchRate = 2.5f;
    // The narrowest lens (degrees) and the distance at which it is reached.
    static constexpr float kNarrowFov = 18.0f;
    static constexpr float kNarrowAt = 100.0f;

    // The names scripts use (watching).
    static void bind(eng::Binder<CoreCrashView>& b);

    eng::Ref<game::GamePlayController> director;  // whose bike is watched
    eng::Ref<eng::Camera> camera;                 // whose lens narrows

    // Turns after the frame's moves.
    void lateUpdate() override;

    // True while a crashed bike is being watched.
    bool watching() const { return share_ > 0.0f; }

  private:
    eng::ComponentCache<game::playerBIKEControl> control_;  // the bike's, asked each frame
    float share_ = 0;  // 0 the rig's own view, 1 fully on the bike
    float baseFov_ = -1;
};

}  // namespace content
