#pragma once
// A traffic vehicle. It drives straight along its own heading at its own speed, spins its
// wheels, vanishes once it is behind the bike and out of view, stops dead when the bike crashes
// into it ("StopCar"), and vanishes at once when another vehicle runs into it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class trafficCar : public eng::Component {
  public:
    // Delay before a vehicle left behind the bike goes, scaled seconds.
    static constexpr double kLeftBehindDelay = 1.0;

    // The names scripts and messages use.
    static void bind(eng::Binder<trafficCar>& b);

    // Takes the root and makes sure the vehicle has a body that physics never moves.
    void start() override;
    // Drives and spins the wheels.
    void update() override;
    // Another vehicle running into this one removes it.
    void onCollisionEnter(eng::Collision& contact) override;
    // The same for a vehicle whose solid box enters this one's bumper trigger: two bodies that
    // physics never moves meet only through a trigger.
    void onTriggerEnter(eng::Collider& other) override;
    // Out of view behind the bike: gone a second later.
    void onBecameInvisible() override;

    eng::Ref<eng::GameObject> thisTrans;               // the vehicle's root
    float speed = 0;                                   // units a second along its own Z
    std::vector<eng::Ref<eng::GameObject>> wheelObjs;  // wheels; missing ones are skipped
    float wheelTurnSpeed = 0;                          // wheels turn 2 × this degrees a second

    // Stops the vehicle where it is.
    void StopCar();

  private:
    void metVehicle(eng::Collider& other);
};

}  // namespace game
