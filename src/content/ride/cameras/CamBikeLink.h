#pragma once
// Hands the bike that the run director makes at ride start to the ride camera and to the
// cockpit dashboard, keeps the cockpit read-outs shown only in first person, and swings the
// tachometer needle with the engine's revs.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {
class BIKECamera;
class BikeCamera;
class GamePlayController;
}  // namespace game

namespace content {

class CamBikeLink : public eng::Component {
  public:
    // Needle angle at rest and at the red line, degrees (BikeCamera turns it by -angle).
    static constexpr float kIdleAngle = -180.0f;
    static constexpr float kRedLineAngle = 60.0f;

    // The names scripts use (none).
    static void bind(eng::Binder<CamBikeLink>& b) { (void)b; }

    eng::Ref<game::GamePlayController> director;  // whose playerObj is the bike
    eng::Ref<game::BIKECamera> camera;            // gets targetTrans
    eng::Ref<game::BikeCamera> dashboard;         // gets target
    eng::Ref<eng::GameObject> cockpit;            // shown only in first person

    // Links a new bike before the camera's step.
    void fixedUpdate() override;
    // Links the bike, shows or hides the cockpit and sets the needle's angle.
    void update() override;

  private:
    void link();
};

}  // namespace content
