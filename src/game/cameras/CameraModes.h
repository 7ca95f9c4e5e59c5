#pragma once
// The switch between the third-person (follow) camera and the first-person camera tagged "FPS".
// Key C switches at most once every SpawnRate seconds of game time; headset mode keeps its own
// cameras and ignores the switch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}  // namespace eng

namespace game {

class CameraModes : public eng::Component {
  public:
    // The tag of the first-person camera's object.
    static constexpr const char* kFpsTag = "FPS";

    // The names scripts use.
    static void bind(eng::Binder<CameraModes>& b);

    // True while the first-person camera is the active one; true at process start and kept
    // across scene loads.
    static bool fpsmode;

    eng::Ref<eng::Camera> TPS;  // the third-person camera, set in the scene
    eng::Ref<eng::Camera> FPS;  // the first-person camera, found by its tag (its object is
                                // switched with it)
    float SpawnRate = 2.0f;     // least game time between two switches by key, seconds
    float DelayTimer = 0.0f;    // game time before which the key does not switch again

    // Finds the first-person camera and turns on the camera the mode asks for.
    void start() override;
    // Key C switches the mode.
    void update() override;

    // Toggles first and third person (not in headset mode).
    void SwitchCamera();

  private:
    static bool headset();
    void findFps();
    void setFps(bool on);
    void apply();
};

}  // namespace game
