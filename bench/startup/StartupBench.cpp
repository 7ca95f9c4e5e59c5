// Start-up of the real binary: from starting the process to its first drawn frame, offscreen
// (`--offscreen`, SDL's offscreen driver). The game is started with a script on standard input
// that runs one frame and reads the frame counter back; the answer arrives once that frame has
// been drawn. Runs the boot scene (a player's start) and the ride scene directly, several times
// each, and prints the median and the slowest. With --baseline, another build of the game runs
// turn about with it (one run of each in turn, so both see the same load on a shared machine),
// and both are printed.
//
//   startup_bench [--runs N] [--binary PATH] [--baseline PATH]
#include <fcntl.h>
#include <spawn.h>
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

// Milliseconds from spawning the game to reading "frame=1", or a negative number on failure.
double timeToFirstFrame(const std::string& binary, const std::string& dataDir,
                        const std::string& scene) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<std::string> args = {binary, "--offscreen", "--script", "-", "--data-dir", dataDir};
    if (!scene.empty()) {
        args.push_back("--scene");
        args.push_back(scene);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return -1;
    }
    const char script[] = "frames 1\nget frame\nquit\n";
    if (write(toChild[1], script, sizeof script - 1) < 0) { /* the read below fails then */
    }
    close(toChild[1]);
    std::string out;
    double ms = -1;
    char buf[256];
    while (true) {
        const ssize_t n = read(fromChild[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.find("frame=1\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
    }
    close(fromChild[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

}  // namespace

// The median and the slowest of a set of times.
void report(const char* scene, const char* build, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("start to first drawn frame (%s%s): median %.0f ms, slowest %.0f ms, %d runs\n",
                scene, build, times[times.size() / 2], times.back(),
                static_cast<int>(times.size()));
}

int main(int argc, char** argv) {
    int runs = 5;
    std::string binary = HW_GAME_BINARY;
    std::string baseline;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--binary") == 0) binary = argv[i + 1];
        if (std::strcmp(argv[i], "--baseline") == 0) baseline = argv[i + 1];
    }
    // The machines we run on have no display and no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LP_NUM_THREADS", "2", 0);

    std::string pattern = (fs::temp_directory_path() / "hw-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "startup_bench: no temp folder\n");
        return 2;
    }
    const fs::path dir = pattern;
    const fs::path baseDir = dir / "baseline";
    fs::create_directories(baseDir);
    int status = 0;
    for (const std::string scene : {"", "highWayGameplay"}) {
        std::vector<double> times, baseTimes;
        for (int i = 0; i < runs && status == 0; ++i) {
            for (const bool base : {false, true}) {
                if (base && baseline.empty()) continue;
                const std::string& game = base ? baseline : binary;
                // Each build keeps its own data folder: the first run of each is a first launch.
                const double ms = timeToFirstFrame(game, (base ? baseDir : dir).string(), scene);
                if (ms < 0) {
                    std::fprintf(stderr, "startup_bench: '%s' gave no first frame\n", game.c_str());
                    status = 2;
                    break;
                }
                (base ? baseTimes : times).push_back(ms);
            }
        }
        if (status != 0) continue;
        const char* name = scene.empty() ? "boot scene" : scene.c_str();
        report(name, baseline.empty() ? "" : ", this build", times);
        if (!baseline.empty()) report(name, ", baseline", baseTimes);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
