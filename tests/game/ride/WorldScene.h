#pragma once
// The ride scene of the ride tests with the real road world laid in: road blocks, environments,
// the vehicle, coin, pickup, dynamite and fuel templates of the game handed to the director.
// The main camera rides behind the bike, so what falls behind goes out of view as in the game.

#include "content/ride/RideScene.h"
#include "game/hud/NitrousIndicator.h"
#include "game/ride/GenerateRM.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/RideScene.h"
#include "game/ride/RoadGenerator.h"
#include "game/ride/coinControl.h"
#include "game/ride/trafficCar.h"

#include <string>
#include <vector>

namespace game::test {

// Puts the world's class-wide values back to their process-start values.
inline void resetWorldState() {
    RoadGenerator::roadBlockCount = 1;
    GenerateRM::currentRM = 0;
    GenerateRM::lastRandom = 0;
    GenerateRM::forcedVariant = -1;
    JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
    NitrousIndicator::NitrousCount = 0;
}

class WorldScene : public RideScene {
  public:
    // Where the main camera sits relative to the bike.
    static constexpr glm::vec3 kCameraOffset{0.0f, 3.0f, -8.0f};
    // The camera's far plane, as in the game.
    static constexpr float kFarPlane = 600.0f;

    explicit WorldScene(std::uint64_t seed = 7) : RideScene(seed) { resetWorldState(); }
    ~WorldScene() { resetWorldState(); }

    // Builds the ride scene, lays the world into it and starts the bike with the camera behind.
    void buildWorldAndStart() {
        build();
        host.beginBuild();
        content::RideSceneContext ctx{host};
        ctx.directorObject = &director->gameObject();
        ctx.director = director;
        content::buildRideWorld(ctx);
        host.endBuild();
        fpsCamera->setActive(false);
        mainCamera->getComponent<eng::Camera>()->farClip = kFarPlane;
        frames(2);
        // Tests place what they need; the director's spawners stay quiet.
        for (const char* spawner : {"GenerateTraffic", "generatePowerups", "GenerateDynamites",
                                    "GenerateFuelCans", "generateCoins"})
            director->cancelScheduled(spawner);
        ASSERT_NE(bike(), nullptr);
        mainCamera->setParent(bikeObject(), false);
        mainCamera->transform().setLocalPosition(kCameraOffset);
        frames(1);
    }

    // An instance of the director's vehicle template `i`, facing +Z (or the bike when turned),
    // at `position`.
    eng::GameObject& vehicle(int i, glm::vec3 position, bool turned = false) {
        auto& car = host.instantiate(director->trafficCars.at(static_cast<std::size_t>(i)));
        if (turned) car.transform().rotate({0.0f, 180.0f, 0.0f});
        if (auto* body = car.getComponent<eng::Rigidbody>()) {
            body->setPosition(position);
        } else {
            car.transform().setPosition(position);
        }
        return car;
    }

    // The index of the first light (or heavy) vehicle template.
    int templateWhere(bool heavy) {
        for (int i = 0; i < static_cast<int>(director->trafficCars.size()); ++i) {
            auto& probe = host.instantiate(director->trafficCars[static_cast<std::size_t>(i)]);
            const bool isHeavy = probe.getComponent<JustOneHeavyVechileOnScene>() != nullptr;
            host.destroy(probe);
            if (isHeavy == heavy) {
                frames(1);
                JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
                return i;
            }
        }
        return -1;
    }

    // Every live road block, by its generator.
    std::vector<RoadGenerator*> roadBlocks() const {
        return host.findObjectsOfType<RoadGenerator>(true);
    }
};

}  // namespace game::test
