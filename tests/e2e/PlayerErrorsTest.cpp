// What a player sees when the game cannot start: one clear message saying what to do, and a
// non-zero exit, never a crash or a silent run.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using e2e::runGame;
using e2e::TempDir;

// Runs the windowed game (no --headless) with no display in its environment.
e2e::RunResult runWithoutDisplay(const std::filesystem::path& scratch) {
    auto out = scratch / "out.txt";
    auto err = scratch / "err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "r", stdin);
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        const std::string data = (scratch / "data").string();
        execl(HW_GAME_BINARY, HW_GAME_BINARY, "--data-dir", data.c_str(), "--audio", "silent",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    e2e::RunResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = e2e::readFile(out);
    r.err = e2e::readFile(err);
    return r;
}

TEST(PlayerErrors, NoDisplayEndsWithAMessageNamingTheWayOut) {
    TempDir dir;
    auto r = runWithoutDisplay(dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_LT(r.status, 128) << "the game died of a signal:\n" << r.err;
    EXPECT_NE(r.err.find("No display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless --demo"), std::string::npos) << r.err;
}

TEST(PlayerErrors, DataFolderThatCannotBeMadeStopsBeforeAnyProgressIsLost) {
    TempDir dir;
    // A regular file where the data folder's parent should be: no one can create it.
    std::ofstream(dir.path / "blocker") << "not a folder";
    auto r =
        runGame("frames 2\n", {"--data-dir", (dir.path / "blocker" / "data").string()}, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Progress cannot be saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
}

}  // namespace
