// The autopilot's ride as a player or a test starts it from the command line: the real binary,
// `--headless --autopilot --demo-seconds S` in a fresh data folder, from process start (boot
// scene, consent, menus, the garage, the ride and its restarts) to its exit. Several runs; prints
// the median and the slowest, in wall time and in the CPU time the game used (the machines are
// shared: the wall clock also counts the waits for a core), as multiples of real time.
//
//   autopilot_ride [--runs N] [--seconds S] [--binary PATH]
//
// --runs: rides to time (default 5). --seconds: game seconds a ride lasts (default 600).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Ride {
    double wall = -1;  // seconds from spawning the game to its exit; negative on failure
    double cpu = 0;    // user and system seconds the game used
};

Ride rideOnce(const std::string& binary, const fs::path& dataDir, double seconds) {
    Ride ride;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {
        binary,       "--headless",    "--autopilot", "--demo-seconds", std::to_string(seconds),
        "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return ride;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return ride;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return ride;
    ride.wall = wall;
    auto secondsOf = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    ride.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    return ride;
}

double argValue(int argc, char** argv, const char* name, double fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atof(argv[i + 1]);
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, static_cast<int>(argValue(argc, argv, "--runs", 5)));
    const double seconds = std::clamp(argValue(argc, argv, "--seconds", 600), 1.0, 86400.0);
    std::string binary = HW_GAME_BINARY;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--binary") == 0) binary = argv[i + 1];
    }
    // No display and no sound card needed.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);

    std::string pattern = (fs::temp_directory_path() / "hw-autopilot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "autopilot_ride: no temp folder\n");
        return 2;
    }
    const fs::path dir = pattern;
    std::vector<double> walls, cpus;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        // A first launch each time, as a new player's.
        const fs::path data = dir / std::to_string(i);
        std::error_code ec;
        fs::create_directories(data, ec);
        const Ride ride = rideOnce(binary, data, seconds);
        if (ride.wall < 0) {
            std::fprintf(stderr, "autopilot_ride: '%s' failed its ride\n", binary.c_str());
            status = 2;
            break;
        }
        walls.push_back(ride.wall);
        cpus.push_back(ride.cpu);
    }
    if (!walls.empty()) {
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        const double wall = walls[walls.size() / 2];
        const double cpu = cpus[cpus.size() / 2];
        std::printf(
            "%.0f-second autopilot ride from the command line, start-up included: median %.3f s "
            "(%.0fx real time), slowest %.3f s; CPU median %.3f s (%.0fx), %d runs\n",
            seconds, wall, seconds / wall, walls.back(), cpu, cpu > 0 ? seconds / cpu : 0.0,
            static_cast<int>(walls.size()));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
