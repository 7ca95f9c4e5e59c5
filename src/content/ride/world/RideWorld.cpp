#include "content/ride/RideScene.h"

#include "content/ride/world/WorldExplosion.h"
#include "content/ride/world/WorldLeash.h"
#include "content/ride/world/WorldMeshes.h"
#include "content/ride/world/WorldPassWhoosh.h"
#include "content/ride/world/WorldSpin.h"
#include "content/ride/world/WorldVariant.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/ride/CloseCall.h"
#include "game/ride/Destroyer.h"
#include "game/ride/GenerateRM.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/RoadGenerator.h"
#include "game/ride/coinControl.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/rigidbodyTravel.h"
#include "game/ride/rockRotate.h"
#include "game/ride/sideStaticObjects.h"
#include "game/ride/skyFollow.h"
#include "game/ride/trafficCar.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using eng::GameObject;
using eng::Material;
using eng::MeshRenderer;
using glm::vec3;
using glm::vec4;

// ---- the road ----
// Six blocks of 160 units; entering a block moves the block two behind it to the front, so the
// road reaches at least 640 units ahead of the bike (past the far plane) and a whole block
// stays under the camera behind it.
constexpr int kBlockCount = 6;
constexpr float kBlockLength = 160.0f;
constexpr int kPartnerBehind = 2;
// The first block starts so that the bike's start line lies in the middle of the third.
constexpr float kFirstBlockZ = game::GamePlayController::kStartZ - 2.5f * kBlockLength;
constexpr float kRoadWidth = 2.0f * kRoadHalfWidth;
constexpr float kRailX = kRoadHalfWidth + 0.4f;
constexpr float kLampSpacing = 40.0f;
constexpr float kGroundWidth = 190.0f;
// Far scenery around the bike, inside the camera's far plane.
constexpr float kBackdropRadius = 520.0f;

// ---- traffic ----
struct VehicleKind {
    const char* name;
    VehicleShape shape;
    vec4 paint;
    float speed;  // units a second; the bike rides 110..160 at full throttle
    bool heavy;
};

constexpr vec4 kRed{0.82f, 0.12f, 0.1f, 1}, kBlue{0.15f, 0.3f, 0.75f, 1},
    kWhite{0.92f, 0.92f, 0.9f, 1}, kYellow{0.98f, 0.78f, 0.1f, 1}, kGreen{0.2f, 0.5f, 0.28f, 1},
    kSilver{0.66f, 0.68f, 0.72f, 1}, kOrange{0.95f, 0.45f, 0.1f, 1}, kBlack{0.12f, 0.12f, 0.14f, 1},
    kPurple{0.45f, 0.2f, 0.6f, 1}, kTeal{0.1f, 0.6f, 0.6f, 1}, kBrown{0.5f, 0.32f, 0.2f, 1};

const std::array<VehicleKind, 16> kVehicles = {{
    {"Hatchback", VehicleShape::Hatchback, kRed, 58, false},
    {"Sedan", VehicleShape::Sedan, kBlue, 62, false},
    {"Suv", VehicleShape::Suv, kWhite, 55, false},
    {"Van", VehicleShape::Van, kYellow, 46, false},
    {"Pickup", VehicleShape::Pickup, kGreen, 52, false},
    {"Taxi", VehicleShape::Taxi, kYellow, 66, false},
    {"Sedan", VehicleShape::Sedan, kSilver, 70, false},
    {"Hatchback", VehicleShape::Hatchback, kOrange, 60, false},
    {"Suv", VehicleShape::Suv, kBlack, 64, false},
    {"Truck", VehicleShape::Truck, kRed, 40, true},
    {"Bus", VehicleShape::Bus, kOrange, 42, true},
    {"Van", VehicleShape::Van, kWhite, 48, false},
    {"Pickup", VehicleShape::Pickup, kBrown, 54, false},
    {"Sedan", VehicleShape::Sedan, kPurple, 68, false},
    {"Tanker", VehicleShape::Tanker, kBlue, 36, true},
    {"Hatchback", VehicleShape::Hatchback, kTeal, 57, false},
}};

// Close-call volume: reaches into the middle of the next lanes, and far enough along the
// vehicle that a real overtake runs well over 20 units through it, oncoming traffic included.
constexpr float kCloseCallWidth = 12.0f;
constexpr float kCloseCallExtra = 30.0f;

// ---- pickups ----
constexpr float kPickupHeight = 5.0f;  // where power-ups are spawned
constexpr float kHazardHeight = 1.0f;  // dynamite and fuel cans
constexpr float kCoinDrop = 1.8f;      // coins hang this far below their group

// ---- the environments ----
struct EnvSpec {
    const char* label;
    vec4 skyTop, skyHorizon, skyBottom;
    float skyExponent;
    vec4 ground;
    WorldLook look;
};

WorldLook look(vec4 fog, float start, float end, vec4 sun, float intensity, vec3 angles) {
    WorldLook l;
    l.fogColor = fog;
    l.fogStart = start;
    l.fogEnd = end;
    l.sunColor = sun;
    l.sunIntensity = intensity;
    l.sunAngles = angles;
    return l;
}

const std::array<EnvSpec, kWorldEnvCount>& envSpecs() {
    static const std::array<EnvSpec, kWorldEnvCount> looks = {{
        {"countryside",
         {0.22f, 0.48f, 0.88f, 1},
         {0.74f, 0.85f, 0.95f, 1},
         {0.42f, 0.52f, 0.36f, 1},
         1.6f,
         {0.34f, 0.54f, 0.25f, 1},
         look({0.74f, 0.85f, 0.95f, 1}, 90, 520, {1.0f, 0.96f, 0.86f, 1}, 1.05f, {48, -35, 0})},
        {"desert",
         {0.3f, 0.52f, 0.85f, 1},
         {0.96f, 0.84f, 0.64f, 1},
         {0.8f, 0.66f, 0.46f, 1},
         1.3f,
         {0.78f, 0.63f, 0.42f, 1},
         look({0.94f, 0.83f, 0.66f, 1}, 80, 500, {1.0f, 0.92f, 0.76f, 1}, 1.2f, {58, 25, 0})},
        {"city",
         {0.3f, 0.45f, 0.7f, 1},
         {0.78f, 0.76f, 0.74f, 1},
         {0.45f, 0.44f, 0.43f, 1},
         1.4f,
         {0.5f, 0.5f, 0.5f, 1},
         look({0.76f, 0.75f, 0.74f, 1}, 70, 480, {1.0f, 0.97f, 0.92f, 1}, 0.95f, {40, -60, 0})},
        {"snow",
         {0.5f, 0.66f, 0.88f, 1},
         {0.9f, 0.94f, 1.0f, 1},
         {0.88f, 0.9f, 0.95f, 1},
         1.5f,
         {0.93f, 0.95f, 0.99f, 1},
         look({0.88f, 0.92f, 0.98f, 1}, 60, 460, {0.95f, 0.97f, 1.0f, 1}, 0.9f, {35, 30, 0})},
        {"night",
         {0.01f, 0.02f, 0.07f, 1},
         {0.14f, 0.14f, 0.3f, 1},
         {0.02f, 0.02f, 0.05f, 1},
         1.2f,
         {0.12f, 0.18f, 0.12f, 1},
         look({0.1f, 0.1f, 0.22f, 1}, 60, 450, {0.6f, 0.68f, 1.0f, 1}, 0.8f, {50, -20, 0})},
    }};
    return looks;
}

// The materials shared by the world's renderers.
struct WorldMaterials {
    std::shared_ptr<Material> plain;  // vertex colours, lit
    std::shared_ptr<Material> shiny;  // vehicles: vertex colours with a highlight
    std::shared_ptr<Material> glow;   // lights and windows: vertex colours, unlit
    std::shared_ptr<Material> road;   // the road texture
    std::shared_ptr<Material> far;    // backdrops: unlit, no fog
    std::shared_ptr<Material> farGlow;
    std::shared_ptr<Material> gold;  // coins
    std::shared_ptr<Material> fire;  // the blast
    std::array<std::shared_ptr<Material>, kWorldEnvCount> ground;
};

WorldMaterials makeMaterials() {
    WorldMaterials m;
    m.plain = std::make_shared<Material>("worldPlain");
    m.shiny = std::make_shared<Material>("vehiclePaint");
    m.shiny->setFloat("_Specular", 0.45f);
    m.glow = std::make_shared<Material>("worldGlow");
    m.glow->unlit = true;
    m.road = std::make_shared<Material>("road");
    m.far = std::make_shared<Material>("backdrop");
    m.far->unlit = true;
    m.far->fog = false;
    m.farGlow = std::make_shared<Material>("backdropGlow");
    m.farGlow->unlit = true;
    m.farGlow->fog = false;
    m.gold = std::make_shared<Material>("coinGold");
    m.gold->setFloat("_Specular", 0.8f);
    m.gold->setColor("_EmissionColor", {0.35f, 0.25f, 0.02f, 1.0f});
    m.fire = std::make_shared<Material>("blast");
    m.fire->unlit = true;
    for (int v = 0; v < kWorldEnvCount; ++v) {
        m.ground[static_cast<std::size_t>(v)] = std::make_shared<Material>(
            std::string("ground_") + envSpecs()[v].label, envSpecs()[v].ground);
    }
    return m;
}

// Models and materials are made once per process and shared by every ride scene after, so a
// restart of the run does not build them again (they never change once made).
template <class T, class F>
const T& memo(const std::string& key, F make) {
    static std::map<std::string, T> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}

GameObject& child(GameObject& parent, const std::string& name, vec3 localPosition) {
    auto& o = parent.host().createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    return o;
}

void draw(GameObject& o, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<Material> material) {
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// A mesh moved down by `drop`, so an object spawned high shows its model near the road.
std::shared_ptr<eng::Mesh> lowered(const std::shared_ptr<eng::Mesh>& mesh, float drop) {
    eng::MeshBuilder mb;
    mb.add(*mesh, glm::translate(glm::mat4(1.0f), {0.0f, -drop, 0.0f}));
    return mb.build(mesh->name());
}

eng::BoxCollider& trigger(GameObject& o, vec3 center, vec3 size) {
    auto& box = o.addComponent<eng::BoxCollider>();
    box.setTrigger(true);
    box.setCenter(center);
    box.setSize(size);
    return box;
}

// ---------------------------------------------------------------- road and environments

// The roadside set of block `k` in environment `env`, made on the first ask.
const BlockProps& roadsideSet(int k, WorldEnv env) {
    return memo<BlockProps>(
        "props" + std::to_string(k) + "/" + std::to_string(static_cast<int>(env)), [&] {
            return WorldMeshes::blockProps(env, kBlockLength, static_cast<std::uint32_t>(k + 1));
        });
}

struct RoadParts {
    std::array<std::vector<eng::Ref<GameObject>>, kWorldEnvCount> envGroups;
};

RoadParts buildRoad(eng::FrameHost& host, const WorldMaterials& mats) {
    RoadParts parts;
    auto asphalt = WorldMeshes::roadSurface(kBlockLength);
    auto rail = WorldMeshes::guardRail(kBlockLength);
    auto posts = WorldMeshes::lampPosts(kBlockLength, kLampSpacing);
    auto heads = WorldMeshes::lampHeads(kBlockLength, kLampSpacing);
    std::array<std::shared_ptr<eng::Mesh>, kWorldEnvCount> boulders;
    for (int v = 0; v < kWorldEnvCount; ++v)
        boulders[static_cast<std::size_t>(v)] = WorldMeshes::boulder(static_cast<WorldEnv>(v));

    std::vector<GameObject*> blocks;
    for (int k = 0; k < kBlockCount; ++k) {
        auto& block = host.createObject("RoadBlock" + std::to_string(k));
        block.setTag("Road");
        block.transform().setPosition({0.0f, 0.0f, kFirstBlockZ + kBlockLength * k});
        // Covers the whole block, a little wider than the bike's limits.
        trigger(block, {0.0f, 2.0f, kBlockLength * 0.5f}, {kRoadWidth + 8.0f, 8.0f, kBlockLength});
        auto& gen = block.addComponent<game::RoadGenerator>();
        gen.BlockDistance = kBlockLength * kBlockCount;

        draw(child(block, "Asphalt", {}), asphalt, mats.road);
        draw(child(block, "GuardRailLeft", {-kRailX, 0.0f, 0.0f}), rail, mats.plain);
        draw(child(block, "GuardRailRight", {kRailX, 0.0f, 0.0f}), rail, mats.plain);
        draw(child(block, "LampPosts", {}), posts, mats.plain);
        draw(child(block, "LampHeads", {}), heads, mats.glow);

        for (int v = 0; v < kWorldEnvCount; ++v) {
            const auto env = static_cast<WorldEnv>(v);
            const auto vi = static_cast<std::size_t>(v);
            auto& group = child(block, std::string("Env_") + envSpecs()[vi].label, {});
            const float gx = kRoadHalfWidth + kGroundWidth * 0.5f;
            const auto& ground = memo<std::shared_ptr<eng::Mesh>>(
                "ground" + std::to_string(v),
                [&] { return WorldMeshes::groundPiece(env, kGroundWidth, kBlockLength); });
            draw(child(group, "GroundLeft", {-gx, -0.02f, kBlockLength * 0.5f}), ground,
                 mats.ground[vi]);
            draw(child(group, "GroundRight", {gx, -0.02f, kBlockLength * 0.5f}), ground,
                 mats.ground[vi]);
            // Only one environment is out on the road in a run: the others' sets are built
            // when first drawn (a headless run builds none), the rocks' places at once.
            auto& lit = child(group, "Props", {});
            lit.addComponent<MeshRenderer>([k, env] { return roadsideSet(k, env).lit; },
                                           mats.plain);
            lit.addComponent<game::sideStaticObjects>();
            if (WorldMeshes::hasWindows(env)) {
                child(group, "Windows", {})
                    .addComponent<MeshRenderer>([k, env] { return roadsideSet(k, env).glow; },
                                                mats.glow);
            }
            const auto& places = memo<std::vector<vec3>>(
                "boulders" + std::to_string(k) + "/" + std::to_string(v), [&] {
                    return WorldMeshes::boulderPlaces(env, kBlockLength,
                                                      static_cast<std::uint32_t>(k + 1));
                });
            int n = 0;
            for (const vec3& p : places) {
                auto& rock = child(group, "Boulder" + std::to_string(n++), p);
                draw(rock, boulders[vi], mats.plain);
                rock.addComponent<game::rockRotate>();
                rock.addComponent<game::sideStaticObjects>();
            }
            group.setActive(false);
            parts.envGroups[vi].emplace_back(&group);
        }
        blocks.push_back(&block);
    }
    for (int k = 0; k < kBlockCount; ++k) {
        const int partner = (k - kPartnerBehind + kBlockCount) % kBlockCount;
        blocks[static_cast<std::size_t>(k)]->getComponent<game::RoadGenerator>()->otherRoadBlock =
            blocks[static_cast<std::size_t>(partner)];
    }
    return parts;
}

// The scene's sun: the one an earlier part made, or a new one.
eng::Light& findOrMakeSun(eng::FrameHost& host) {
    for (const auto& o : host.objects()) {
        if (o->isDestroyed()) continue;
        if (auto* light = o->getComponent<eng::Light>();
            light && light->type == eng::LightType::Directional) {
            return *light;
        }
    }
    auto& sun = host.createObject("Sun");
    sun.transform().setEulerAngles({48.0f, -35.0f, 0.0f});
    return sun.addComponent<eng::Light>();
}

// The far scenery of `env` and its glow, made on the first ask.
std::shared_ptr<eng::Mesh> backdropOf(WorldEnv env) {
    return memo<std::shared_ptr<eng::Mesh>>(
        "backdrop" + std::to_string(static_cast<int>(env)),
        [&] { return WorldMeshes::backdrop(env, kBackdropRadius); });
}
std::shared_ptr<eng::Mesh> backdropGlowOf(WorldEnv env) {
    return memo<std::shared_ptr<eng::Mesh>>(
        "backdropGlow" + std::to_string(static_cast<int>(env)),
        [&] { return WorldMeshes::backdropGlow(env, kBackdropRadius); });
}

struct EnvParts {
    std::vector<game::skyFollow*> skies;
};

EnvParts buildEnvironments(eng::FrameHost& host, const WorldMaterials& mats, RoadParts& road) {
    EnvParts out;
    eng::Light& sun = findOrMakeSun(host);
    auto& chooser = host.createObject("GenerateRM");
    auto& rm = chooser.addComponent<game::GenerateRM>();
    for (int v = 0; v < kWorldEnvCount; ++v) {
        const auto vi = static_cast<std::size_t>(v);
        const EnvSpec& look = envSpecs()[vi];
        const auto env = static_cast<WorldEnv>(v);

        auto& set = host.createObject(std::string("RM_") + look.label);
        auto& variant = set.addComponent<WorldVariant>();
        variant.label = look.label;
        variant.look = look.look;
        variant.members = road.envGroups[vi];
        variant.sun = &sun;
        set.setActive(false);

        // Like the roadside sets, a backdrop is built when it is first drawn.
        auto& sky = host.createObject(std::string("SkyBackdrop_") + look.label);
        sky.addComponent<MeshRenderer>([env] { return backdropOf(env); }, mats.far);
        if (WorldMeshes::hasBackdropGlow(env)) {
            child(sky, "Lights", {})
                .addComponent<MeshRenderer>([env] { return backdropGlowOf(env); }, mats.farGlow);
        }
        auto& follow = sky.addComponent<game::skyFollow>();
        follow.offset = {0.0f, 0.0f, 0.0f};
        out.skies.push_back(&follow);
        sky.transform().setPosition({0.0f, 0.0f, game::GamePlayController::kStartZ});
        sky.setActive(false);

        rm.RMS.emplace_back(&set);
        rm.skyboxPlane.emplace_back(&sky);
        rm.skies.push_back(eng::RenderSettings::makeGradientSky(look.skyTop, look.skyHorizon,
                                                                look.skyBottom, look.skyExponent));
    }
    return out;
}

// ---------------------------------------------------------------- templates

eng::Template vehicleTemplate(const VehicleKind& kind, int index, const WorldMaterials& mats) {
    const VehicleModel& model = memo<VehicleModel>("vehicle" + std::to_string(index), [&] {
        return WorldMeshes::vehicle(kind.shape, kind.paint);
    });
    const std::string name = std::string("Car_") + kind.name + std::to_string(index);
    return [model, kind, name, mats](eng::FrameHost& h) -> GameObject& {
        auto& car = h.createObject(name);
        car.setTag("trafficCar");
        draw(car, model.body, mats.shiny);
        auto& body = car.addComponent<eng::Rigidbody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        auto& solid = car.addComponent<eng::BoxCollider>();
        solid.setCenter({0.0f, model.size.y * 0.5f, 0.0f});
        solid.setSize(model.size);
        // Meets other vehicles' solid boxes: two bodies that physics never moves only meet
        // through a trigger.
        trigger(car, {0.0f, model.size.y * 0.5f, 0.0f}, model.size * 0.95f);
        draw(child(car, "Lights", {}), model.lights, mats.glow);

        auto& drive = car.addComponent<game::trafficCar>();
        drive.speed = kind.speed;
        const float radius = model.wheelPositions.empty() ? 0.4f : model.wheelPositions[0].y;
        drive.wheelTurnSpeed = 90.0f * kind.speed / (glm::pi<float>() * radius);
        int n = 0;
        for (const vec3& p : model.wheelPositions) {
            auto& wheel = child(car, "Wheel" + std::to_string(n++), p);
            draw(wheel, model.wheel, mats.plain);
            drive.wheelObjs.emplace_back(&wheel);
        }
        car.addComponent<game::rigidbodyTravel>();
        if (kind.heavy) car.addComponent<game::JustOneHeavyVechileOnScene>();
        car.addComponent<WorldLeash>();
        car.addComponent<WorldPassWhoosh>();

        // The close-call volume has its own body, so its overlaps reach only its own object.
        auto& call = child(car, "CloseCall", {});
        call.setTag("CloseCall");
        auto& callBody = call.addComponent<eng::Rigidbody>();
        callBody.setKinematic(true);
        callBody.setUseGravity(false);
        trigger(call, {0.0f, 2.0f, 0.0f}, {kCloseCallWidth, 4.0f, model.size.z + kCloseCallExtra});
        call.addComponent<game::CloseCall>();
        return car;
    };
}

// Coin positions of a group, relative to its root.
std::vector<vec3> coinLayout(int kind) {
    std::vector<vec3> out;
    const float y = -kCoinDrop;
    switch (kind) {
        case 0:  // a line along the lane
            for (int i = 0; i < 8; ++i)
                out.push_back({0.0f, y, 4.0f * static_cast<float>(i)});
            break;
        case 1:  // a zig-zag
            for (int i = 0; i < 9; ++i)
                out.push_back({(i % 4 < 2 ? -1.5f : 1.5f), y, 4.0f * static_cast<float>(i)});
            break;
        case 2:  // a curve across a lane
            for (int i = 0; i < 8; ++i) {
                const float t = static_cast<float>(i) / 7.0f;
                out.push_back({4.5f * t * t, y, 4.0f * static_cast<float>(i)});
            }
            break;
        default:  // rows across the road
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    out.push_back({2.2f * static_cast<float>(c), y, 10.0f * static_cast<float>(r)});
            break;
    }
    return out;
}

eng::Template coinGroupTemplate(int kind, const WorldMaterials& mats) {
    static const char* names[] = {"CoinsLine", "CoinsZigzag", "CoinsCurve", "CoinsRows"};
    const std::vector<vec3> layout = coinLayout(kind);
    auto coinMesh = WorldMeshes::coin();
    // An unseen marker over the coins carries the group's renderer, so the group goes once it
    // is out of view behind the bike.
    float minX = 0, maxX = 0, maxZ = 0;
    for (const vec3& p : layout) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    auto marker = WorldMeshes::boundsMarker({minX - 0.8f, -kCoinDrop - 0.8f, -1.0f},
                                            {maxX + 0.8f, -kCoinDrop + 0.8f, maxZ + 1.0f});
    const std::string name = names[kind];
    return [layout, coinMesh, marker, name, mats](eng::FrameHost& h) -> GameObject& {
        auto& group = h.createObject(name);
        draw(group, marker, mats.plain);
        group.addComponent<game::Destroyer>();
        int n = 0;
        for (const vec3& p : layout) {
            auto& coin = child(group, "Coin" + std::to_string(n++), p);
            coin.setTag("coin");
            trigger(coin, {0.0f, 0.0f, 0.0f}, {1.6f, 2.6f, 1.6f});
            coin.addComponent<game::coinControl>();
            // Only the model spins: the trigger box stays square to the road, so a coin is
            // caught the same way whatever its turn (and its box need not be placed again).
            auto& model = child(coin, "Model", {});
            draw(model, coinMesh, mats.gold);
            model.addComponent<WorldSpin>().degreesPerSecond = 200.0f;
        }
        return group;
    };
}

// A pickup lying on the road: its model near the road, its trigger box reaching down to the
// bike, a spin, a glowing ring, and removal once it is out of view.
eng::Template pickupTemplate(std::string name, std::string tag, std::shared_ptr<eng::Mesh> model,
                             float height, vec4 ringColor, bool spins, const WorldMaterials& mats) {
    auto ring = WorldMeshes::pickupRing(1.4f, ringColor, 0.05f - height);
    // The pickup leaves once this unseen box around the model (and its bob) and the ring is
    // out of view; the model spins and bobs on a child of its own, the trigger stays still.
    eng::Bounds all = model->bounds();
    all.encapsulate(ring->bounds());
    auto marker = WorldMeshes::boundsMarker(all.min() - vec3(0.0f, 0.3f, 0.0f),
                                            all.max() + vec3(0.0f, 0.3f, 0.0f));
    return [=](eng::FrameHost& h) -> GameObject& {
        auto& o = h.createObject(name);
        o.setTag(tag);
        draw(o, marker, mats.plain);
        trigger(o, {0.0f, 1.2f - height, 0.0f}, {2.6f, 3.0f, 2.6f});
        auto& shown = child(o, "Model", {});
        draw(shown, model, mats.plain);
        draw(child(o, "Ring", {}), ring, mats.glow);
        o.addComponent<game::Destroyer>();
        if (spins) {
            auto& spin = shown.addComponent<WorldSpin>();
            spin.degreesPerSecond = 120.0f;
            spin.bobHeight = 0.25f;
            spin.bobRate = 3.0f;
        }
        return o;
    };
}

eng::Template explosionTemplate(const WorldMaterials& mats) {
    auto fire = WorldMeshes::fireball();
    auto chunk = WorldMeshes::debris();
    return [fire, chunk, mats](eng::FrameHost& h) -> GameObject& {
        auto& root = h.createObject("Explosion");
        auto& blast = root.addComponent<WorldExplosion>();
        auto& flash = child(root, "Flash", {0.0f, 0.8f, 0.0f});
        draw(flash, fire, mats.fire);
        blast.flash = &flash;
        for (int i = 0; i < 12; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
            auto& c = child(root, "Debris" + std::to_string(i), {0.0f, 0.6f, 0.0f});
            draw(c, chunk, mats.plain);
            const float out = 6.0f + static_cast<float>(i % 3) * 3.0f;
            blast.chunks.push_back(
                {&c,
                 {std::cos(a) * out, 9.0f + static_cast<float>(i % 4) * 2.5f, std::sin(a) * out}});
        }
        return root;
    };
}

// Wraps the bike templates so that every bike made gets the blast and takes the sky along.
void hookBikes(game::GamePlayController& director, const eng::Template& explosion,
               const std::vector<game::skyFollow*>& skies) {
    std::vector<eng::Ref<game::skyFollow>> followers(skies.begin(), skies.end());
    for (auto& tmpl : director.playerBIKEs) {
        if (!tmpl) continue;
        tmpl = [made = tmpl, explosion, followers](eng::FrameHost& h) -> GameObject& {
            GameObject& bike = made(h);
            if (auto* control = bike.getComponent<game::playerBIKEControl>())
                control->explosionParticle = explosion;
            for (const auto& f : followers) {
                if (auto* sky = f.get()) sky->targetTrans = &bike;
            }
            return bike;
        };
    }
}

}  // namespace

void buildRideWorld(RideSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    const WorldMaterials& mats = memo<WorldMaterials>("materials", makeMaterials);

    RoadParts road = buildRoad(host, mats);
    EnvParts envs = buildEnvironments(host, mats, road);

    auto* director = ctx.director;
    if (!director) {
        eng::logger("road")->error("ride world: no run director to hand the templates to");
        return;
    }
    director->trafficCars.clear();
    for (std::size_t i = 0; i < kVehicles.size(); ++i)
        director->trafficCars.push_back(vehicleTemplate(kVehicles[i], static_cast<int>(i), mats));
    if (director->trafficPositions.empty())
        director->trafficPositions.assign(std::begin(kLaneX), std::end(kLaneX));

    // The last entry of every spawn list is never drawn.
    director->coinsParent.clear();
    for (int kind : {0, 1, 2, 3, 0})
        director->coinsParent.push_back(coinGroupTemplate(kind, mats));

    const float pickupDrop = kPickupHeight - 1.4f;
    auto magnet = pickupTemplate("Magnet", "PowerUp", WorldMeshes::magnet(-pickupDrop),
                                 kPickupHeight, {1.0f, 0.3f, 0.25f, 1.0f}, true, mats);
    auto nitrous =
        pickupTemplate("InstantNitrous", "PowerUp", WorldMeshes::nitrousBottle(-pickupDrop - 0.7f),
                       kPickupHeight, {0.3f, 0.6f, 1.0f, 1.0f}, true, mats);
    director->powerPickups = {magnet, nitrous, magnet};

    director->Dynamites.clear();
    for (int strength : {25, 50, 100, 25}) {
        const std::string tag = "Dynamite" + std::to_string(strength);
        director->Dynamites.push_back(pickupTemplate(tag, tag, WorldMeshes::dynamite(strength),
                                                     kHazardHeight, {1.0f, 0.55f, 0.1f, 1.0f},
                                                     false, mats));
    }
    director->FuelCan = {pickupTemplate("FuelCan", "Fuel", lowered(WorldMeshes::fuelCan(), -0.2f),
                                        kHazardHeight, {0.3f, 1.0f, 0.4f, 1.0f}, true, mats)};

    hookBikes(*director, explosionTemplate(mats), envs.skies);
}

}  // namespace content
