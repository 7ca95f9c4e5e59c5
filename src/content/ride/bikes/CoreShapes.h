#pragma once
// Low-poly pieces the ride's models are put together from, on top of MeshBuilder's primitives:
// boxes and tubes laid along a segment (frames, forks, limbs), side-profile prisms (tanks,
// fairings, seats), balls, wheels, and the two-bone bend of a rider's arm or leg.

#include "engine/render/MeshBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace content {

// One corner of a side profile: z along the bike, y up, and the half width across X there.
struct ProfilePoint {
    float z = 0;
    float y = 0;
    float halfWidth = 0;
};

// How a wheel looks.
struct WheelLook {
    float radius = 0.4f;                        // outer radius of the tyre
    float width = 0.22f;                        // across X
    float rimRadius = 0.27f;                    // the rim inside the tyre
    glm::vec4 tyre{0.08f, 0.08f, 0.09f, 1.0f};  // rubber
    glm::vec4 rim{0.75f, 0.76f, 0.8f, 1.0f};    // rim and spokes
    glm::vec4 hub{0.3f, 0.3f, 0.33f, 1.0f};     // hub and brake disc
    int spokes = 5;                             // straight spokes (0: a solid disc wheel)
    bool knobs = false;                         // off-road tread blocks round the tyre
};

class CoreShapes {
  public:
    // A box of cross-section width × depth from `from` to `to` (its length axis).
    static void beam(eng::MeshBuilder& b, glm::vec3 from, glm::vec3 to, float width, float depth,
                     glm::vec4 color);
    // A round tube of `radius` from `from` to `to`.
    static void tube(eng::MeshBuilder& b, glm::vec3 from, glm::vec3 to, float radius,
                     glm::vec4 color, int segments = 8);
    // A box of `size` centred at `centre`, turned by Euler degrees.
    static void block(eng::MeshBuilder& b, glm::vec3 centre, glm::vec3 size, glm::vec4 color,
                      glm::vec3 eulerDegrees = glm::vec3(0.0f));
    // A ball, squashed or stretched by `scale`.
    static void ball(eng::MeshBuilder& b, glm::vec3 centre, float radius, glm::vec4 color,
                     glm::vec3 scale = glm::vec3(1.0f), int rings = 5, int segments = 8);
    // A closed solid from a convex side profile (corners in order round its edge), mirrored
    // across X about `x` with each corner's own half width: tapered tanks, fairings and seats.
    static void prism(eng::MeshBuilder& b, const std::vector<ProfilePoint>& profile,
                      glm::vec4 color, float x = 0.0f);
    // A wheel centred on the origin with its axle along X.
    static std::shared_ptr<eng::Mesh> wheel(const WheelLook& look);
    // Where the joint of a two-bone limb goes: from `root` to `tip` with bone lengths
    // `upper` and `lower`, bending toward `bendHint` (a direction). When the tip is out of reach
    // the limb is straight toward it.
    static glm::vec3 bendJoint(glm::vec3 root, glm::vec3 tip, float upper, float lower,
                               glm::vec3 bendHint);
};

}  // namespace content
