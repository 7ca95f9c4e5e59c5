#pragma once
// The six rider bikes of the ride, as object templates for the run director: each a low-poly
// model with its rider, on a velocity-driven body with a solid box and the motor sound, and
// with every value the bike control takes from its template.
//
// The tree of a bike, from its root (the body, the box and the bike control):
//   backAnchor (at the rear tyre's contact, the wheelie and fall-down pivot)
//     carBody (leans into the steering)
//       Chassis (the model and its lamps; takes the anchor's pitch back, see CoreWheelie)
//         FrontWheel, RearWheel (spun about their X axes)
//         Nitro Effect (exhaust flames), Smoke Trail (brake smoke at the rear tyre)

#include "engine/core/FrameHost.h"

#include <memory>
#include <string>

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace content {

class CoreBikes {
  public:
    // Number of bikes, selected by index 0 to 5.
    static constexpr int kCount = 6;
    // Lean factor of the template (the bike control doubles it when it becomes active).
    static constexpr float kTilt = 1.0f;
    // Wheel spin, degrees a second: slow enough to read as rolling at any frame rate.
    static constexpr float kWheelSpeed = 900.0f;
    // Wheelie pose under nitrous, degrees of pitch (front up).
    static constexpr float kWheeliePitch = -14.0f;

    // The model name of bike `index` (the root object's name), e.g. "SportBike".
    static std::string modelName(int index);
    // The template of bike `index` (0..kCount-1).
    static eng::Template bikeTemplate(int index);
    // A still model of bike `index` for the menus: the chassis with its lamps and the wheels
    // "FrontWheel" and "RearWheel" (unturned, so a positive spin about X rolls them forward),
    // centred between the wheels, with no body, box, sound or bike control.
    static eng::Template showcaseTemplate(int index);
    // What the rider sees of bike `index` in first person, in the cockpit's space (the dial at
    // the origin, facing -Z): its tank, fork tops, handlebars with the gloved grips and
    // mirrors, the dash's housing and, on faired bikes, the fairing and screen.
    static std::shared_ptr<eng::Mesh> cockpitMesh(int index);
    // The material the cockpit mesh is drawn with (a satin paint; colours are per vertex).
    static std::shared_ptr<eng::Material> cockpitMaterial();
    // A stand-in explosion: a short-lived fireball.
    static eng::Template explosionTemplate();
};

}  // namespace content
