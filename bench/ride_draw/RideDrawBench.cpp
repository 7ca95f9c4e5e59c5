// One drawn frame of the real ride scene "highWayGameplay", built in-process as the app builds
// it, at 1280×720 on SDL's offscreen driver (llvmpipe): the game's logic, physics and
// visibility, then every camera and the HUD drawn, waited for until llvmpipe's threads are done.
// Run with LP_NUM_THREADS=2, the share of the CPU the game gets on the phones it aims at.
// The bike rides with the throttle held at x = 0 (between the traffic lanes); the dynamite timer
// is cancelled and the tank kept full, so no run ends during the measurement. The time per
// frame covers the whole frame (as the player's frame rate does), counted once the picture is
// finished; it is measured both with a wait after each frame and overlapped as the game runs
// them (see rideDrawnFrames), at the full render scale and at the lower ones the settings offer
// (the world drawn into a smaller target and stretched, the HUD at full size). `--screenshot=FILE`
// also writes one measured frame as PNG for a look by eye (`--render-scale=S` draws it at that
// render scale); with `--lineup=bikes|traffic|pickups` it writes instead the scene's own bikes,
// vehicles or pickups (and the explosion) stood in a row on the road, for a look at all of them at
// once, and with `--lineup=crash|end` a run ended by dynamite: the crash, or the end screen.
#include "content/Content.h"
#include "content/ride/hud/HudDriveButtons.h"
#include "engine/app/GameWindow.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Screen.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/trafficCar.h"
#include "ride/HeadlessRide.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// CPU seconds that llvmpipe's drawing threads have run so far (0 with another driver). On a
// shared machine this is a steadier figure than the wall clock: it counts the pixel work
// itself, whatever else waits for the cores.
double rasterCpuSeconds() {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream sched(task.path() / "schedstat");
        double ns = 0;
        if (sched >> ns) total += ns * 1e-9;
    }
    return total;
}

// The systems App sets up, an offscreen window, and the game's own ride scene.
class DrawnRide {
  public:
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::FrameHost host{7};
    eng::PhysicsWorld physics{host};
    eng::SceneDirector scenes{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};
    std::unique_ptr<eng::Services> services;
    std::unique_ptr<eng::GameWindow> window;
    game::GamePlayController* director = nullptr;
    bool ok = false;  // the window opened and the scene loaded with its run director

    DrawnRide() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        window = std::make_unique<eng::GameWindow>(host, input);
        eng::GameWindow::Config cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.offscreen = true;
        cfg.vsync = false;  // as fast as it goes: the figure is the frame's cost
        if (!window->open(cfg)) return;
        director = bench::loadRideScene(host, store, scenes, services, kWidth, kHeight,
                                        eng::Screen::dpi());
        ok = director != nullptr;
        input.scriptKey(eng::Key::Up, true);  // throttle held for the whole ride
    }
    ~DrawnRide() {
        host.drawCallback = {};
        bench::releaseRideScene(host);
        window.reset();
    }
    DrawnRide(const DrawnRide&) = delete;
    DrawnRide& operator=(const DrawnRide&) = delete;

    // Drawing on or off (the warm-up rides undrawn).
    void setDrawn(bool on) {
        if (on) {
            host.drawCallback = [this] { window->draw(); };
        } else {
            host.drawCallback = {};
        }
    }
    // One frame as the app runs it.
    void frame() {
        if (++frameIndex_ % kFramesPerSecond == 0) {
            game::playerBIKEControl::bikeFuel = 100;
            director->cancelScheduled("GenerateDynamites");
        }
        input.beginFrame(kFrame);
        window->pollEvents();
        host.runFrame(kFrame);
    }
    void run(double seconds) {
        const auto n = static_cast<long>(seconds * kFramesPerSecond);
        for (long i = 0; i < n; ++i)
            frame();
    }

  private:
    long frameIndex_ = 0;
};

DrawnRide& ride() {
    static DrawnRide r;
    static bool warmed = false;
    if (r.ok && !warmed) {
        warmed = true;
        r.run(20);  // the run under way: traffic, coins and scenery out on the road
        r.setDrawn(true);
        // A second of drawn frames first: shaders, buffers and textures are made on first use.
        for (int i = 0; i < 60; ++i)
            r.frame();
        r.window->renderer().finish();  // nothing of the warm-up left queued for the timing
    }
    return r;
}

// Two ways to count a frame: `synced` waits for llvmpipe to finish every frame before the next
// begins (the cost of one frame alone); `overlapped` runs them as the game does, one after the
// other, each handed over with the buffer swap, with a single wait at the end (what the
// player's frame rate is). `scale` is the render scale.
void rideDrawnFrames(benchmark::State& state, bool synced, float scale) {
    DrawnRide& r = ride();
    if (!r.ok) {
        state.SkipWithError("offscreen GL or the ride scene is not available");
        return;
    }
    eng::RenderScale::choose(scale);
    // A few frames at this scale first: its target and program are made on first use.
    for (int i = 0; i < 10; ++i)
        r.frame();
    r.window->renderer().finish();
    const double raster0 = rasterCpuSeconds();
    const benchmark::IterationCount last = state.max_iterations;
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        r.frame();
        // A frame counts once llvmpipe has drawn it.
        if (synced || ++n == last) r.window->renderer().finish();
    }
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["raster_cpu_ms"] = (rasterCpuSeconds() - raster0) * 1000.0 / frames;
    const auto& s = r.window->renderer().stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["run_ended"] = game::GamePlayController::isGameEnded ? 1 : 0;
    state.counters["views_width"] = r.window->renderer().viewsWidth();
    eng::RenderScale::clearChoice();
}

// Each way of counting at every scale the settings offer: 1 (the window's resolution), 0.75 and
// 0.5 (the world drawn smaller and stretched).
void registerRideDrawn() {
    for (const bool synced : {true, false}) {
        for (const float scale : {1.0f, 0.75f, 0.5f}) {
            std::string name = synced ? "BM_RideDrawnFrame/synced" : "BM_RideDrawnFrame/overlapped";
            if (scale != 1.0f) name += scale == 0.75f ? "/scale:0.75" : "/scale:0.5";
            benchmark::RegisterBenchmark(
                name.c_str(),
                [synced, scale](benchmark::State& st) { rideDrawnFrames(st, synced, scale); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(360);
        }
    }
}

// A run that ends on a dynamite charge: the crash a moment after the blast, or the end screen.
bool crashShot(const std::string& kind, const std::string& shot) {
    DrawnRide r;
    if (!r.ok) return false;
    r.run(4);
    eng::GameObject* bike = r.director->playerObj.get();
    auto* control = bike ? bike->getComponent<game::playerBIKEControl>() : nullptr;
    if (!control) return false;
    r.setDrawn(true);
    control->BikeCrashScnarionDynamite();
    r.run(kind == "crash" ? 0.2 : 6.0);
    return r.window->saveScreenshot(shot);
}

// Stands the templates of one kind in rows on the road ahead of the bike, with time stopped,
// the HUD hidden and a camera of its own, and saves the picture.
bool lineup(const std::string& kind, const std::string& shot) {
    DrawnRide r;
    if (!r.ok) return false;
    r.run(2);
    for (const char* spawner : {"GenerateTraffic", "generatePowerups", "GenerateDynamites",
                                "GenerateFuelCans", "generateCoins"})
        r.director->cancelScheduled(spawner);
    for (auto* car : r.host.findObjectsOfType<game::trafficCar>())
        r.host.destroy(car->gameObject());
    r.run(0.1);
    r.host.setTimeScale(0);
    eng::GameObject* bike = r.director->playerObj.get();
    if (!bike) return false;
    const glm::vec3 at = bike->transform().position() + glm::vec3(0, 0, 60);
    bike->setActive(false);
    for (auto* canvas : r.host.findObjectsOfType<eng::Canvas>())
        canvas->gameObject().setActive(false);
    for (auto* buttons : r.host.findObjectsOfType<content::HudDriveButtons>()) {
        for (auto& slot : buttons->slots)
            if (auto* b = slot.button.get()) b->setActive(false);
        buttons->setEnabled(false);
    }
    for (auto* other : eng::Camera::allCameras(&r.host))
        other->setEnabled(false);

    // The lineup's own camera is on before anything is stood out, so that nothing that leaves
    // once out of view (pickups, coins) goes before it was ever seen.
    auto& camObject = r.host.createObject("LineupCamera");
    auto& camera = camObject.addComponent<eng::Camera>();
    camera.fieldOfView = 50;
    camera.farClip = 600;

    auto put = [&](const eng::Template& t, glm::vec3 p, float yaw) -> eng::GameObject& {
        auto& o = r.host.instantiate(t);
        o.transform().setPosition(at + p);
        o.transform().setEulerAngles({0, yaw, 0});
        return o;
    };
    glm::vec3 eye{0, 6, -20}, target{0, 1, 4};
    if (kind == "bikes") {
        const auto& bikes = r.director->playerBIKEs;
        for (std::size_t i = 0; i < bikes.size(); ++i) {
            auto& b = put(bikes[i], {-9.0f + 3.6f * static_cast<float>(i), 0, 0}, 120);
            if (auto* c = b.getComponent<game::playerBIKEControl>()) c->setEnabled(false);
        }
        eye = {0, 3.6f, -12};
        target = {0, 0.9f, 1.5f};
    } else if (kind == "traffic") {
        const auto& cars = r.director->trafficCars;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float col = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
            auto& c = put(cars[i], {-17.5f + 5.0f * col, 0, 16.0f * row}, 200);
            if (auto* drive = c.getComponent<game::trafficCar>()) drive->StopCar();
        }
        eye = {0, 11, -26};
        target = {0, 0, 10};
    } else if (kind == "pickups") {
        // One of each look, at the heights the director spawns them at (the models sit lower
        // in their templates): the two power-ups, the fuel can, the three dynamite strengths.
        std::vector<std::pair<const eng::Template*, float>> all;
        const auto& d = *r.director;
        for (std::size_t k = 0; k < std::min<std::size_t>(2, d.powerPickups.size()); ++k)
            all.push_back({&d.powerPickups[k], 5.0f});
        if (!d.FuelCan.empty()) all.push_back({&d.FuelCan[0], 1.0f});
        for (std::size_t k = 0; k < std::min<std::size_t>(3, d.Dynamites.size()); ++k)
            all.push_back({&d.Dynamites[k], 1.0f});
        const float first = -1.6f * static_cast<float>(all.size() - 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            put(*all[i].first, {first + 3.2f * static_cast<float>(i), all[i].second, 0}, 0);
        if (!d.coinsParent.empty()) put(d.coinsParent[0], {-4, 3, 9}, 0);
        if (auto* control = bike->getComponent<game::playerBIKEControl>();
            control && control->explosionParticle) {
            put(control->explosionParticle, {5, 1, 12}, 0);
        }
        eye = {0, 4, -12};
        target = {0, 1.5f, 4};
    } else {
        std::cerr << "unknown lineup '" << kind << "' (bikes, traffic or pickups)\n";
        return false;
    }
    camObject.transform().setPosition(at + eye);
    camObject.transform().lookAt(at + target);
    r.setDrawn(true);
    for (int i = 0; i < 3; ++i)
        r.frame();
    return r.window->saveScreenshot(shot);
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot, kind;
    float shotScale = 1.0f;  // the render scale of the screenshot
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--lineup=", 9) == 0) {
            kind = argv[i] + 9;
        } else if (std::strncmp(argv[i], "--render-scale=", 15) == 0) {
            shotScale = std::strtof(argv[i] + 15, nullptr);
        } else if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            shot = argv[i] + 13;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!kind.empty()) {
        eng::RenderScale::choose(shotScale);
        const bool saved =
            !shot.empty() &&
            (kind == "crash" || kind == "end" ? crashShot(kind, shot) : lineup(kind, shot));
        std::cout << (saved ? "saved " : "could not save ") << shot << "\n";
        return saved ? 0 : 1;
    }
    int n = static_cast<int>(rest.size());
    registerRideDrawn();
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    if (!shot.empty()) {
        DrawnRide& r = ride();
        eng::RenderScale::choose(shotScale);
        const bool saved = r.ok && r.window->saveScreenshot(shot);
        std::cout << (saved ? "saved " : "could not save ") << shot << "\n";
        if (!saved) return 1;
    }
    benchmark::Shutdown();
    return 0;
}
