// One headless ride frame (logic, physics and visibility; nothing drawn) of the real ride scene
// "highWayGameplay", built in-process as the app builds it, after five minutes of riding with the
// throttle held at x = 0 (between the traffic lanes, so the bike meets no vehicles). A second case
// runs four times the traffic and coins: the bench calls the director's own spawners
// (GenerateTraffic every 1 s and generateCoins every 2 s of game time, on top of its 3 s and 6 s
// timers), so the extra objects come from the same code. The director's dynamite timer is
// cancelled, so no run ends on a charge the bike cannot steer round. Also: how much faster than
// real time a ten-minute ride simulates.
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

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;

// The systems App sets up for a headless run, around the game's own ride scene.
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
    int density = 1;  // 1 or 4: how many times the scene's traffic and coins
    bool ok = false;  // the scene loaded and has its run director

    explicit HeadlessRide(int densityFactor) : density(densityFactor) {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-bench", {.scripted = true});
        eng::Services::install(services.get());
        game::playerBIKEControl::bikeFuel = 100;
        content::setup(scenes);
        ok = scenes.loadImmediately("highWayGameplay");
        for (const auto& o : host.objects()) {
            if (auto* d = o->getComponent<game::GamePlayController>()) director = d;
        }
        ok = ok && director;
        input.scriptKey(SDLK_UP, true);  // throttle held for the whole ride
    }
    ~HeadlessRide() {
        host.unloadScene();
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        game::playerBIKEControl::bikeFuel = 100;
        game::GamePlayController::isGameEnded = false;
    }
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

void BM_RideFrame(benchmark::State& state) {
    HeadlessRide ride(static_cast<int>(state.range(0)));
    if (!ride.ok) {
        state.SkipWithError("the ride scene did not load");
        return;
    }
    ride.run(5 * 60);  // five minutes of game time first
    for (auto _ : state)
        ride.frame();
    state.counters["objects"] = ride.liveObjects();
    state.counters["bike_x"] = game::playerBIKEControl::thisPosition.x;
    state.counters["bike_z"] = game::playerBIKEControl::thisPosition.z;
    state.counters["run_ended"] = game::GamePlayController::isGameEnded ? 1 : 0;
}
BENCHMARK(BM_RideFrame)->ArgName("density")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_RideSimulationSpeed(benchmark::State& state) {
    constexpr double kRideSeconds = 10 * 60;
    double simulated = 0, wall = 0;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ride = std::make_unique<HeadlessRide>(1);
        if (!ride->ok) {
            state.SkipWithError("the ride scene did not load");
            return;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ride->run(kRideSeconds);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        wall += std::chrono::duration<double>(t1 - t0).count();
        simulated += kRideSeconds;
        objects = ride->liveObjects();
        ride.reset();
        state.ResumeTiming();
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["objects"] = objects;
}
BENCHMARK(BM_RideSimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
