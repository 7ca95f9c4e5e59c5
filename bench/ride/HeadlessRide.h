#pragma once
// The systems App sets up for a headless run, around the game's own ride scene "highWayGameplay"
// built in-process as the app builds it, with the throttle held at x = 0 (between the traffic
// lanes, so the bike meets no vehicles). Fuel is kept up and the director's dynamite timer is
// cancelled, so no run ends on a charge the bike cannot steer round. With a density above 1 the
// bench also calls the director's own spawners (GenerateTraffic every 1 s and generateCoins every
// 2 s of game time, on top of its 3 s and 6 s timers), so the extra objects come from the same
// code. Shared by the ride benchmarks and the long-ride driver.
#include "content/Content.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"

#include <chrono>
#include <memory>

namespace bench {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;

// Loads the game's ride scene as the app would, with scripted services, and returns its run
// director (null when the scene or the director is missing). A drawn ride passes its window's
// size, so the services lay out ads for it. Shared with the drawn-ride bench.
inline game::GamePlayController* loadRideScene(eng::FrameHost& host, eng::SettingsStore& store,
                                               eng::SceneDirector& scenes,
                                               std::unique_ptr<eng::Services>& services,
                                               int screenWidth = 0, int screenHeight = 0,
                                               float dpi = 0) {
    services = eng::createServices(host, store, "/nonexistent/hw-bench", {.scripted = true});
    eng::Services::install(services.get());
    if (screenWidth > 0) services->setScreen(screenWidth, screenHeight, dpi);
    game::playerBIKEControl::bikeFuel = 100;
    content::setup(scenes);
    if (!scenes.loadImmediately("highWayGameplay")) return nullptr;
    for (const auto& o : host.objects()) {
        if (auto* d = o->getComponent<game::GamePlayController>()) return d;
    }
    return nullptr;
}

// Leaves the ride scene and puts back what loadRideScene and the constructors set.
inline void releaseRideScene(eng::FrameHost& host) {
    host.unloadScene();
    eng::Services::install(nullptr);
    eng::setCurrent<eng::ControlInput>(nullptr);
    eng::setCurrent<eng::SettingsStore>(nullptr);
    game::playerBIKEControl::bikeFuel = 100;
    game::GamePlayController::isGameEnded = false;
}

class HeadlessRide {
  public:
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::FrameHost host{7};
    eng::PhysicsWorld physics{host};
    eng::SceneDirector scenes{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};
    std::unique_ptr<eng::Services> services;
    game::GamePlayController* director = nullptr;
    int density = 1;          // 1 or 4: how many times the scene's traffic and coins
    bool ok = false;          // the scene loaded and has its run director
    double buildSeconds = 0;  // wall time of building the scene

    explicit HeadlessRide(int densityFactor) : density(densityFactor) {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        const auto t0 = std::chrono::steady_clock::now();
        director = loadRideScene(host, store, scenes, services);
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ok = director != nullptr;
        input.scriptKey(eng::Key::Up, true);  // throttle held for the whole ride
    }
    ~HeadlessRide() { releaseRideScene(host); }
    HeadlessRide(const HeadlessRide&) = delete;
    HeadlessRide& operator=(const HeadlessRide&) = delete;

    // One frame: input, the extra spawns of the dense case, the host's frame.
    void frame() {
        ++frameIndex_;
        if (frameIndex_ % kFramesPerSecond == 0) {
            // Fuel kept up, and no dynamite: the bike at x = 0 could meet one, and the run would
            // end (one spawn a minute, too few to change the frame's cost).
            game::playerBIKEControl::bikeFuel = 100;
            director->cancelScheduled("GenerateDynamites");
        }
        if (density > 1) {
            // Three extra vehicles per 3 s and three extra coin groups per 6 s: 4× in all.
            if (frameIndex_ % kFramesPerSecond == 0) director->GenerateTraffic();
            if (frameIndex_ % (2 * kFramesPerSecond) == 0) director->generateCoins();
        }
        input.beginFrame(kFrame);
        host.runFrame(kFrame);
    }
    void run(double seconds) {
        const auto n = static_cast<long>(seconds * kFramesPerSecond);
        for (long i = 0; i < n; ++i)
            frame();
    }
    int liveObjects() const {
        int n = 0;
        for (const auto& o : host.objects())
            if (!o->isDestroyed()) ++n;
        return n;
    }

  private:
    long frameIndex_ = 0;
};

}  // namespace bench
