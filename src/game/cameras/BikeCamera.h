#pragma once
// The bike's dashboard and cockpit helpers: drives the tachometer needle and the speed and gear
// read-outs, puts the first-person (or headset) textures on the helmet and the rider, and, with
// developer keys on, answers G (set the bike upright) and R (reload the ride).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Label;
class Material;
class Rigidbody;
class Texture;
}  // namespace eng

namespace game {

class playerBIKEControl;

// The dashboard widgets.
struct BikeUIClass {
    eng::Ref<eng::GameObject> tachometerNeedleUI;  // turned by thisAngle
    eng::Ref<eng::Label> speedTextui;              // whole speed
    eng::Ref<eng::Label> GearTextui;               // gear number, "R" or "N"
};

class BikeCamera : public eng::Component {
  public:
    // Upward push of RestBike.
    static constexpr float kRestForce = 500000.0f;
    // Cool-down of RestBike, seconds.
    static constexpr float kRestCooldown = 2.0f;

    // The names scripts use.
    static void bind(eng::Binder<BikeCamera>& b);

    // G and R act only when set (the command line's --dev).
    static bool devKeysEnabled;

    std::vector<eng::Ref<eng::GameObject>> bikes;  // per bike index
    eng::Ref<eng::GameObject> target;              // the chosen bike
    eng::Ref<playerBIKEControl> bikeScript;        // its controller
    eng::Ref<eng::Rigidbody> myRigidbody;          // its body
    BikeUIClass BikeUI;
    std::vector<std::shared_ptr<eng::Texture>> VRHelmetNRider;        // helmet, rider
    std::vector<std::shared_ptr<eng::Texture>> defaultHelmentNRider;  // helmet, rider
    std::shared_ptr<eng::Material> matHelmet;
    std::shared_ptr<eng::Material> matRider;
    int Switch = 2;
    int gearst = 0;
    float thisAngle = -150.0f;  // needle angle, degrees (clamped to -180..90)
    float restTime = 0.0f;      // RestBike cool-down left
    float distance = 5.0f;      // longest line-of-sight ray
    int lineOfSightMask = 0;    // layers the ray sees (bit per layer); empty sees nothing
    std::vector<eng::Ref<eng::GameObject>> cameraSwitchView;

    // Picks the bike and applies the rider textures.
    void awake() override;
    // Takes the bike's controller and body.
    void start() override;
    // Keys, cool-down and dashboard.
    void update() override;

    // Sets the bike upright with a push, once per cool-down.
    void RestBike();
    // Draws speed, gear and needle.
    void ShowBikeUI();
    // Steps the cockpit view and re-applies the rider textures.
    void CameraSwitch();
    // Distance along the ray to the first hit within `distance`, or `distance`.
    float AdjustLineOfSight(glm::vec3 origin, glm::vec3 direction) const;

    // Hooks of the touch rig that have nothing to do here.
    void EnableBikeHandling() {}
    void DisableBikeHandling() {}
    void PoliceLightSwitch() {}
    void BikeAccelForward() {}
    void BikeAccelBack() {}
    void BikeSteer() {}
    void BikeHandBrake() {}
    void BikeShift() {}

  private:
    void applyTextures();
    void takeTarget();
};

}  // namespace game
