#pragma once
// A camera rig that follows a target with its own smoothing and, when asked to, finds the
// target by itself: the object tagged "Player" in headset mode, else the one tagged "FPS". It
// looks before its first frame and again in every physics step while the target is missing or
// inactive, which is how it finds the bike the run director makes at run time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

class AutoFollowRig : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<AutoFollowRig>& b);

    eng::Ref<eng::GameObject> target;  // what the rig follows
    bool autoTargetPlayer = true;      // find the target by tag
    float moveSpeed = 3.0f;            // how quickly the rig catches up, per second
    float turnSpeed = 1.0f;            // how quickly it turns with the target, per second

    // Finds the target.
    void start() override;
    // Finds a lost target.
    void fixedUpdate() override;
    // Eases toward the target's position and heading.
    void lateUpdate() override;

    // Looks for the target by tag; true when one was found.
    bool FindTargetPlayer();

  private:
    bool lost() const;
};

}  // namespace game
