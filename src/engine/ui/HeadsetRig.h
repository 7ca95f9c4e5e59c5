#pragma once
// Headset mode's stereo camera rig: a body that carries a head, the head turned by the input's
// head pose (phone gyroscope, right stick, mouse while the rig is on, the script's `head`), and
// two eye cameras a small distance apart drawing side by side, each behind a rounded lens mask.
// A gaze reticle sits at the centre of the view, and headset canvases (world-space canvases) can
// be hung in front of the body or the head. Switching the rig's object off switches all of it off.
//
//   <rig>            HeadsetRig; what a scene moves around (set its position, leave it level)
//     Head           turned by the head pose every frame
//       LeftEye      camera, left half of the window, tagged "MainCamera" (gaze and world UI)
//       RightEye     camera, right half of the window
//       GazeReticle  a small world canvas straight ahead with the reticle
//     LensMask       screen overlay: black outside each eye's lens

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace eng {

class Canvas;
class GameObject;
class Texture;

class HeadsetRig : public Component {
  public:
    // Distance between the eyes, world units (metres).
    static constexpr float kDefaultEyeDistance = 0.064f;
    // How far ahead the reticle floats, world units.
    static constexpr float kReticleDistance = 2.0f;

    float eyeDistance = kDefaultEyeDistance;  // between the two eye cameras
    bool trackHead = true;                    // turn the head with the input's head pose
    Ref<GameObject> head;                     // the turned head
    Ref<Camera> leftEye;                      // the left eye's camera
    Ref<Camera> rightEye;                     // the right eye's camera
    Ref<GameObject> reticle;                  // the reticle's canvas object
    Ref<GameObject> lensMask;                 // the lens mask overlay

    // Makes a complete rig named `name` (under `parent` when given) with cameras of this field
    // of view (vertical, degrees) and clip planes.
    static HeadsetRig& create(FrameHost& host, std::string name, GameObject* parent = nullptr,
                              float fieldOfView = 80.0f, float nearClip = 0.1f,
                              float farClip = 1000.0f);

    // A headset canvas: a world canvas of `size` canvas units, `unitsPerMetre` units to a world
    // unit, centred at `position` from the head's centre and turned to face the eyes. It hangs
    // from the body, so it stays put while the head turns (from the head when `onHead`: it then
    // turns with it), or from `parent`, an object that sits at the body's origin. Its elements
    // are laid out like any canvas's.
    Canvas& addCanvas(std::string name, glm::vec3 position, glm::vec2 size,
                      float unitsPerMetre = 400.0f, bool onHead = false,
                      GameObject* parent = nullptr);

    // The lens mask's texture: clear inside a rounded lens, black outside, soft at the edge.
    static std::shared_ptr<Texture> lensTexture();

    // Places the eyes apart and applies the head pose.
    void update() override;
    // The mouse turns the head while the rig is on (and is a pointer again once it is off).
    void onEnable() override;
    void onDisable() override;

  private:
    void applyHeadPose();
    void placeEyes();
};

}  // namespace eng
