#pragma once
// The low-poly models of the road world, made in code: the road surface, rails
// and lamps, the roadside props of each environment, the sky backdrops, the traffic vehicles,
// coins, pickups, dynamite, the fuel can and the blast. Every prop is merged into as few meshes
// as a block needs, so a block draws in a handful of calls.

#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace content {

// The environments, in the order the environment chooser numbers them.
enum class WorldEnv : int { Countryside = 0, Desert = 1, City = 2, Snow = 3, Night = 4 };
inline constexpr int kWorldEnvCount = 5;

// The shapes of traffic vehicles.
enum class VehicleShape { Hatchback, Sedan, Suv, Van, Pickup, Taxi, Truck, Bus, Tanker };

// What a vehicle model is made of, and where its wheels go.
struct VehicleModel {
    std::shared_ptr<eng::Mesh> body;    // paint, glass, bumpers (lit)
    std::shared_ptr<eng::Mesh> lights;  // head and tail lights (drawn unlit, so they glow)
    std::shared_ptr<eng::Mesh> wheel;   // one wheel, its axle along X
    std::vector<glm::vec3> wheelPositions;
    glm::vec3 size{2.0f, 1.5f, 4.5f};  // outer box: width, height, length
};

// A roadside set of one block: lit props and (at night) glowing windows.
struct BlockProps {
    std::shared_ptr<eng::Mesh> lit;
    std::shared_ptr<eng::Mesh> glow;  // may be empty
    std::vector<glm::vec3> boulders;  // places of single rocks that get a random heading
};

class WorldMeshes {
  public:
    // The road surface of `length` from z = 0, 24 units across centred on x = 0: asphalt, dashed
    // lane lines, edge lines, shoulders and kerbs, in vertex colours.
    static std::shared_ptr<eng::Mesh> roadSurface(float length);
    // A ground piece `width` by `length` centred on the origin, its corners shaded a little
    // apart (less on snow); the environment's material gives the colour.
    static std::shared_ptr<eng::Mesh> groundPiece(WorldEnv env, float width, float length);
    // Guard rail with posts, `length` long, starting at z = 0.
    static std::shared_ptr<eng::Mesh> guardRail(float length);
    // Lamp posts of a block (poles and arms) and their lamp heads.
    static std::shared_ptr<eng::Mesh> lampPosts(float length, float spacing);
    static std::shared_ptr<eng::Mesh> lampHeads(float length, float spacing);
    // The roadside set of environment `env` for one block of `length`; `seed` varies blocks.
    static BlockProps blockProps(WorldEnv env, float length, std::uint32_t seed);
    // True for the environments whose sets have glowing windows (BlockProps::glow).
    static bool hasWindows(WorldEnv env) { return env == WorldEnv::Night; }
    // Only the `boulders` of blockProps(env, length, seed), without building any mesh.
    static std::vector<glm::vec3> boulderPlaces(WorldEnv env, float length, std::uint32_t seed);
    // A boulder for the single rocks of an environment.
    static std::shared_ptr<eng::Mesh> boulder(WorldEnv env);
    // The ring of far scenery around the bike for `env` (drawn unlit and unfogged), and its glow.
    static std::shared_ptr<eng::Mesh> backdrop(WorldEnv env, float radius);
    static std::shared_ptr<eng::Mesh> backdropGlow(WorldEnv env, float radius);
    // True for the environments whose backdrop has a glow (backdropGlow is not null).
    static bool hasBackdropGlow(WorldEnv env) { return env == WorldEnv::Night; }

    // A traffic vehicle of `shape` painted `paint`.
    static VehicleModel vehicle(VehicleShape shape, glm::vec4 paint);

    // A gold coin standing up, facing along Z.
    static std::shared_ptr<eng::Mesh> coin();
    // A mesh that draws nothing but has the bounds from `min` to `max`, for an object that
    // must know when it leaves the view without showing anything.
    static std::shared_ptr<eng::Mesh> boundsMarker(glm::vec3 min, glm::vec3 max);
    // The magnet pickup, lifted by `lift`.
    static std::shared_ptr<eng::Mesh> magnet(float lift);
    // The instant-nitrous bottle, lifted by `lift`.
    static std::shared_ptr<eng::Mesh> nitrousBottle(float lift);
    // Dynamite of strength 25, 50 or 100.
    static std::shared_ptr<eng::Mesh> dynamite(int strength);
    // The fuel can.
    static std::shared_ptr<eng::Mesh> fuelCan();
    // A glowing ring on the road that marks a pickup, lifted by `lift`.
    static std::shared_ptr<eng::Mesh> pickupRing(float radius, glm::vec4 color, float lift);
    // The fireball and a debris chunk of the blast.
    static std::shared_ptr<eng::Mesh> fireball();
    static std::shared_ptr<eng::Mesh> debris();
};

}  // namespace content
