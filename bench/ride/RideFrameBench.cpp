// One headless ride frame (logic, physics and visibility; nothing drawn) of the real ride scene
// after five minutes of riding (see HeadlessRide.h), at normal density and at four times the
// traffic and coins. Also: how long building the ride scene takes (the first time in a process,
// with its models, and again, as a restart does), and how much faster than real time a
// ten-minute ride simulates.
#include "ride/HeadlessRide.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

using bench::HeadlessRide;

// Building the ride scene: the first build in the process makes its models too; later builds
// (a restart) reuse them. Registered first, so the first case really is the first build.
void BM_RideSceneBuild(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        HeadlessRide ride(1);
        if (!ride.ok) {
            state.SkipWithError("the ride scene did not load");
            return;
        }
        seconds = ride.buildSeconds;
        state.SetIterationTime(seconds);
    }
    state.counters["build_ms"] = seconds * 1e3;
}
BENCHMARK(BM_RideSceneBuild)
    ->Name("BM_RideSceneBuild/first")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RideSceneBuild)
    ->Name("BM_RideSceneBuild/again")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The measured frame, out of line so that callgrind can count it on its own:
//   RIDE_FRAMES=600 valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect='*measuredFrame*' ride_bench --benchmark_filter=RideFrameFixed
// counts the instructions of 600 frames after the five minutes (RIDE_FRAMES adds the cases
// BM_RideFrameFixed/density:N, which run exactly that many frames once).
[[gnu::noinline]] void measuredFrame(HeadlessRide& ride) {
    ride.frame();
}

void BM_RideFrame(benchmark::State& state) {
    HeadlessRide ride(static_cast<int>(state.range(0)));
    if (!ride.ok) {
        state.SkipWithError("the ride scene did not load");
        return;
    }
    ride.run(5 * 60);  // five minutes of game time first
    for (auto _ : state)
        measuredFrame(ride);
    state.counters["objects"] = ride.liveObjects();
    state.counters["bodies"] = static_cast<double>(ride.physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(ride.physics.colliderCount());
    state.counters["trigger_pairs"] = static_cast<double>(ride.physics.triggerPairCount());
    state.counters["renderers"] = static_cast<double>(eng::MeshRenderer::all(&ride.host).size());
    state.counters["cameras"] = static_cast<double>(eng::Camera::allCameras(&ride.host).size());
    state.counters["bike_x"] = game::playerBIKEControl::thisPosition.x;
    state.counters["bike_z"] = game::playerBIKEControl::thisPosition.z;
    state.counters["run_ended"] = game::GamePlayController::isGameEnded ? 1 : 0;
}
BENCHMARK(BM_RideFrame)->ArgName("density")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// Seconds of CPU time this thread has used (the machines are shared: wall time also counts
// the waits for a core).
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_RideSimulationSpeed(benchmark::State& state) {
    constexpr double kRideSeconds = 10 * 60;
    double simulated = 0, wall = 0, cpu = 0;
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
        const double c0 = threadCpuSeconds();
        ride->run(kRideSeconds);
        const double c1 = threadCpuSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        wall += std::chrono::duration<double>(t1 - t0).count();
        cpu += c1 - c0;
        simulated += kRideSeconds;
        objects = ride->liveObjects();
        ride.reset();
        state.ResumeTiming();
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_per_cpu"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["objects"] = objects;
}
BENCHMARK(BM_RideSimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (const char* frames = std::getenv("RIDE_FRAMES")) {
        const long n = std::strtol(frames, nullptr, 10);
        if (n > 0) {
            for (int density : {1, 4}) {
                benchmark::RegisterBenchmark(
                    ("BM_RideFrameFixed/density:" + std::to_string(density)).c_str(),
                    [density](benchmark::State& state) {
                        HeadlessRide ride(density);
                        if (!ride.ok) {
                            state.SkipWithError("the ride scene did not load");
                            return;
                        }
                        ride.run(5 * 60);
                        for (auto _ : state)
                            measuredFrame(ride);
                    })
                    ->Iterations(n)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
