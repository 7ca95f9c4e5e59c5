// The real ride scene, loaded as the game loads it: traffic never appears where the bike cannot
// get out of its way, and the bike and the chase camera are drawn moving smoothly.
#include "content/Content.h"
#include "content/ride/RideScene.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/cameras/BIKECamera.h"
#include "game/hud/NitrousIndicator.h"
#include "game/menus/levelSelection.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/trafficCar.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace content::test {
namespace {

// The systems the app runs, around the game's own ride scene loaded by name.
class LoadedRide {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::FrameHost host;
    eng::PhysicsWorld physics{host};
    eng::SceneDirector scenes{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};
    std::unique_ptr<eng::Services> services;
    game::GamePlayController* director = nullptr;

    explicit LoadedRide(std::uint64_t seed) : host(seed) {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-fair", {.scripted = true});
        eng::Services::install(services.get());
        game::playerBIKEControl::bikeFuel = 100;
        game::BIKECamera::camIndex = 3;
        content::setup(scenes);
        if (scenes.loadImmediately("highWayGameplay"))
            director = host.findObjectOfType<game::GamePlayController>();
    }
    ~LoadedRide() {
        host.drawCallback = {};
        host.unloadScene();
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        game::playerBIKEControl::bikeFuel = 100;
        game::playerBIKEControl::isDoubleSpeed = 1;
        game::GamePlayController::isGameEnded = false;
        game::JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
        game::levelSelection::trafficMode = 0;
    }
    LoadedRide(const LoadedRide&) = delete;
    LoadedRide& operator=(const LoadedRide&) = delete;

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    eng::GameObject* bike() const { return director ? director->playerObj.get() : nullptr; }
};

// The bike's top speed: the best engine and handling the garage sells, with nitrous burning.
float bikeTopSpeed() {
    return game::playerBIKEControl::speedLevelFor(1.0f, 0.0f) *
           game::playerBIKEControl::turnSpeedFor(1.0f, 0.0f) * game::NitrousIndicator::kBoostFactor;
}

// How long a player needs to see a vehicle and be out of its lane: a second to react, then one
// lane's width sideways at the slowest handling's steering speed.
float timeToDodge() {
    constexpr float kReaction = 1.0f;
    const float laneWidth = content::kLaneX[1] - content::kLaneX[0];
    return kReaction + laneWidth / game::playerBIKEControl::turnSpeedFor(0.0f, 0.0f);
}

// Half the length of an object's first solid box along the road.
float halfLength(const eng::GameObject& o) {
    for (auto* box : o.getComponents<eng::BoxCollider>()) {
        if (!box->isTrigger()) return 0.5f * box->size().z;
    }
    return 0.0f;
}

// Over many seeded spawns, one-way and two-way, a vehicle always appears farther ahead than the
// bike covers (closing on it at top speed) in the time a player needs to dodge it.
TEST(RideFairness, TrafficNeverAppearsTooCloseToDodge) {
    const float top = bikeTopSpeed();
    const float dodge = timeToDodge();
    int spawned = 0, oncoming = 0;
    float tightest = 1e9f;  // smallest spare time seen, seconds
    for (int mode : {0, 1}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            game::levelSelection::trafficMode = mode;
            LoadedRide ride(seed);
            ASSERT_NE(ride.director, nullptr);
            ride.input.scriptKey(eng::Key::Up, true);
            ride.frames(90);
            ASSERT_NE(ride.bike(), nullptr);
            for (const char* spawner : {"GenerateTraffic", "generatePowerups", "GenerateDynamites",
                                        "GenerateFuelCans", "generateCoins"})
                ride.director->cancelScheduled(spawner);
            for (int i = 0; i < 25; ++i) {
                std::vector<eng::GameObject*> before;
                for (auto* car : ride.host.findObjectsOfType<game::trafficCar>())
                    before.push_back(&car->gameObject());
                ride.director->GenerateTraffic();
                const glm::vec3 bike = ride.bike()->transform().position();
                for (auto* car : ride.host.findObjectsOfType<game::trafficCar>()) {
                    auto& o = car->gameObject();
                    if (std::find(before.begin(), before.end(), &o) != before.end()) continue;
                    ++spawned;
                    const bool facing = o.transform().forward().z < 0.0f;
                    oncoming += facing ? 1 : 0;
                    const float closing = top + (facing ? car->speed : -car->speed);
                    const float gap = o.transform().position().z - bike.z - halfLength(o) -
                                      halfLength(*ride.bike());
                    const float spare = gap / closing - dodge;
                    tightest = std::min(tightest, spare);
                    EXPECT_GE(spare, 0.0f)
                        << "seed " << seed << " mode " << mode << ": a " << o.name() << " " << gap
                        << " ahead, closing at " << closing;
                }
                ride.frames(20);
                for (auto* car : ride.host.findObjectsOfType<game::trafficCar>())
                    ride.host.destroy(car->gameObject());
                ride.frames(1);
                game::JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
            }
        }
    }
    EXPECT_GT(spawned, 250);
    EXPECT_GT(oncoming, 40) << "two-way runs send vehicles towards the bike";
    RecordProperty("tightest_spare_seconds", std::to_string(tightest));
}

// Spread of the forward move from one drawn frame to the next, once the ride is under way.
float spreadOf(const std::vector<float>& z) {
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 1; i < z.size(); ++i) {
        lo = std::min(lo, z[i] - z[i - 1]);
        hi = std::max(hi, z[i] - z[i - 1]);
    }
    return hi - lo;
}

// At a steady cruise, 60 frames a second over 50 physics steps a second: the bike and the chase
// camera are drawn moving the same distance every frame, and the bike holds still on screen.
// Drawn at their physics poses, the moves were 0, 1 or 2 steps' worth (a judder of a step).
TEST(RideFairness, TheBikeAndTheChaseCameraAreDrawnMovingSmoothly) {
    LoadedRide ride(3);
    ASSERT_NE(ride.director, nullptr);
    ride.input.scriptKey(eng::Key::Up, true);
    ride.frames(60 * 6);  // up to cruising speed
    ASSERT_NE(ride.bike(), nullptr);
    for (const char* spawner : {"GenerateTraffic", "GenerateDynamites"})
        ride.director->cancelScheduled(spawner);
    EXPECT_GE(ride.host.findObjectsOfType<game::trafficCar>().size(), 1u)
        << "the run's traffic is out on the road";
    for (auto* car : ride.host.findObjectsOfType<game::trafficCar>())
        ride.host.destroy(car->gameObject());
    ride.frames(30);
    eng::GameObject* camera = ride.host.findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* bikeBody = ride.bike()->getComponent<eng::Rigidbody>();
    ASSERT_NE(bikeBody, nullptr);
    ASSERT_TRUE(bikeBody->interpolate());

    std::vector<float> bikeZ, cameraZ, bikeZPhysics, cameraZPhysics, gap;
    ride.host.drawCallback = [&] {
        bikeZ.push_back(ride.bike()->transform().position().z);
        cameraZ.push_back(camera->transform().position().z);
        gap.push_back(bikeZ.back() - cameraZ.back());
    };
    for (int i = 0; i < 120; ++i) {
        ride.frames(1);
        // Outside the picture the transforms hold the physics poses.
        bikeZPhysics.push_back(bikeBody->position().z);
        cameraZPhysics.push_back(camera->transform().position().z);
    }
    ASSERT_FALSE(game::GamePlayController::isGameEnded);
    const float stepMove = (bikeZPhysics.back() - bikeZPhysics.front()) / 119.0f * 60.0f * 0.02f;
    ASSERT_GT(stepMove, 1.0f) << "the bike cruises";
    const float before = spreadOf(bikeZPhysics), after = spreadOf(bikeZ);
    const float cameraBefore = spreadOf(cameraZPhysics), cameraAfter = spreadOf(cameraZ);
    EXPECT_GT(before, 0.9f * stepMove) << "undrawn, the steps fall unevenly into frames";
    EXPECT_LT(after, 0.02f * stepMove);
    EXPECT_GT(cameraBefore, 0.5f * stepMove);
    EXPECT_LT(cameraAfter, 0.02f * stepMove);
    const auto [gapLo, gapHi] = std::minmax_element(gap.begin(), gap.end());
    EXPECT_LT(*gapHi - *gapLo, 0.02f * stepMove) << "the bike stays put on the screen";
    RecordProperty("bike_ahead_of_camera", std::to_string(gap.back()));
    RecordProperty("bike_ahead_of_camera_physics",
                   std::to_string(bikeZPhysics.back() - cameraZPhysics.back()));
    RecordProperty("bike_spread_before", std::to_string(before));
    RecordProperty("bike_spread_after", std::to_string(after));
    RecordProperty("camera_spread_before", std::to_string(cameraBefore));
    RecordProperty("camera_spread_after", std::to_string(cameraAfter));
}

}  // namespace
}  // namespace content::test
