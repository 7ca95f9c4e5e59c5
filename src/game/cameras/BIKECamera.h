#pragma once
// The follow camera of the ride: a few fixed views chosen by a class-wide index, a rig that
// follows the bike along the road in every physics step, and an upward drift once the run is
// over (or when there is no bike to follow).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

class BIKECamera : public eng::Component {
  public:
    // Height the rig climbs to after the run.
    static constexpr float kDriftHeight = 20.0f;
    // Climb per physics step after the run.
    static constexpr float kClimbStep = 0.1f;
    // Share of the way to the goal the rig covers per physics step.
    static constexpr float kFollowShare = 0.15f;
    // The pitch view 3 settles at, degrees, and how fast it gets there, degrees a second.
    static constexpr float kView3Pitch = 14.0f;
    static constexpr float kView3PitchRate = 15.0f;

    // The names scripts, buttons and timers use.
    static void bind(eng::Binder<BIKECamera>& b);

    // The ride camera of the current scene; the newest one wins.
    static eng::Ref<BIKECamera> Static;
    // The current view, 3 at process start; kept across scene loads. In view 2 the bike body
    // does not lean and the wheelie pose is not taken.
    static int camIndex;

    eng::Ref<eng::GameObject> targetTrans;    // the followed bike; the scene keeps it set
    eng::Ref<eng::GameObject> thisTransform;  // the rig that is placed and turned (own object
                                              // when unset)
    std::vector<glm::vec3> OffectTypes;   // per view: x, y across and above the road; z / 6 along
    std::vector<glm::vec3> camRotations;  // per view: the rig's Euler angles, degrees
    std::vector<glm::vec3> cam2Offsetforbikes;  // view 2, per bike: y height, z along the road
    glm::vec3 offset{0.0f};                     // the current view's OffectTypes entry
    float speed = 0.2f;                         // forward drift per physics step after the run

    // Publishes itself and sets the drift speed.
    void awake() override;
    // Sets the drift speed of a ride that has begun.
    void start() override;
    // Eases view 3's pitch.
    void update() override;
    // Follows the bike, or drifts once the run is over.
    void fixedUpdate() override;

    // Steps to the next view (1 skips to 3, the last wraps to 0).
    void ChangeCamera();
    // Turns this object toward the bike and speeds up the drift.
    void disableScript();

    // The view after `index` among `count` views.
    static int nextView(int index, int count);

  private:
    eng::GameObject& rig() const;
};

}  // namespace game
