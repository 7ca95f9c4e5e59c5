#pragma once
// A slide-in movement for a panel or button each time it is shown, and an optional switch-off
// 1.5 s after the movement ends (the overtake message hides itself this way). UI elements slide
// by their layout rectangle's anchored position, other objects by their local position.

#include "engine/core/Component.h"
#include "engine/tween/Tweener.h"

#include <glm/vec3.hpp>

namespace game {

// The movements `tweens` plays.
enum class Tweenbuttons {
    inGameEndScroller = 0,  // moves to the local origin
    slideToLeftSide = 1,    // jumps 20 left, slides back
    slideToRightSide = 2,   // jumps 20 right, slides back
    bringToTop = 3,         // jumps 40 up, slides back
    bringToDown = 4,        // jumps 40 down, slides back
};

class tweens : public eng::Component {
  public:
    // Length of every movement, seconds.
    static constexpr double kMoveSeconds = 1.0;
    // Wait after the movement before switching off, seconds.
    static constexpr double kDisableDelay = 1.5;

    // The names scripts, tweens and timers use.
    static void bind(eng::Binder<tweens>& b);

    // Captures the resting position and starts the movement.
    void onEnable() override;
    // Puts the object back at its resting position.
    void onDisable() override;

    // The movement's end: schedules the switch-off when asked for.
    void tweenComplete();
    // Restores the resting position and switches the object off.
    void lateDisable();

    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;  // which movement to play
    glm::vec3 startPos{0.0f};  // resting local position (UI: anchored position), taken at each
                               // activation
    bool canDisableOnComplete = false;  // switch off 1.5 s after the movement
    bool useRealTime = false;           // run the movement on the real clock (screens shown
                                        // while time stands still)

  private:
    // The resting place: a UI element's anchored position, else the local position.
    glm::vec3 localPos() const;
    void setLocalPos(glm::vec3 p);

    eng::TweenId tween_ = 0;
};

}  // namespace game
