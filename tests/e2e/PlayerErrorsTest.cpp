// What a player sees when the game cannot start: one clear message saying what to do, and a
// non-zero exit, never a crash or a silent run.
#include "GameProcess.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::runGame;
using e2e::TempDir;

// Runs the windowed game (no --headless) with no display in its environment.
e2e::RunResult runWithoutDisplay(const std::filesystem::path& scratch) {
    // The child writes both streams to files in the scratch folder, and the parent reads them only
    // after waitpid has returned, so the texts are complete and no pipe can fill up.
    auto out = scratch / "out.txt";
    auto err = scratch / "err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "r", stdin);
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        // These calls run in the child after the fork, so the test process keeps its own display
        // settings for the tests that follow.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        // The string has to be a named local: execl gets a bare pointer into it, which must stay
        // valid until the process image is replaced.
        const std::string data = (scratch / "data").string();
        execl(HW_GAME_BINARY, HW_GAME_BINARY, "--data-dir", data.c_str(), "--audio", "silent",
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the test process's
        // exit handlers or flushing its copied buffers a second time. A status of 127 passes both
        // status checks of the caller, so it is the message checks that expose a game that never
        // started.
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    e2e::RunResult r;
    // A death by signal is folded into the status as 128 plus the signal number, so SIGSEGV (11)
    // gives 139. That is what lets the caller tell a crash from an ordinary failure by comparing
    // with 128.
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

// Files beside the store that were not there before: nothing may be moved aside.
std::vector<std::string> movedAside(const std::filesystem::path& data) {
    std::vector<std::string> out;
    // Looks at the direct entries only, and throws if the folder does not exist, so callers create
    // it first.
    for (const auto& e : std::filesystem::directory_iterator(data))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

TEST(PlayerErrors, AStoreTheMachineKeepsFromUseIsLeftAloneAndNamedBeforeAnythingIsLost) {
    // A folder in place of the file stops root as well; file modes only stop other users.
    std::vector<std::pair<const char*, mode_t>> cases = {{"a folder in place of the file", 0}};
    if (geteuid() != 0) {
        cases.emplace_back("a file of mode 000", 0000);
        cases.emplace_back("a read-only file", 0444);
    }
    for (const auto& [situation, mode] : cases) {
        SCOPED_TRACE(situation);
        // Each case gets a fresh folder, so neither a file mode nor a leftover from one case can
        // affect the next.
        TempDir dir;
        const auto data = dir.path / "data";
        const auto file = data / "settings.db";
        std::filesystem::create_directories(data);
        // The situation's text picks the setup as well as labelling the failure output: wording
        // with "folder" in it builds a directory, any other wording builds a real store file.
        if (std::string(situation).find("folder") != std::string::npos) {
            std::filesystem::create_directory(file);
            std::ofstream(file / "inside") << "keep me";
        } else {
            // The store is a temporary, destroyed at the end of this statement, so the test no
            // longer has it open when the mode changes and the game starts.
            eng::SettingsStore(file).setInt("TotalCoins", 4321);
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
        }
        auto r = runGame("frames 2\n", {"--data-dir", data.string()}, dir.path);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Progress cannot be saved"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Nothing was changed or moved"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
        EXPECT_TRUE(movedAside(data).empty());
        if (mode != 0) {
            ASSERT_EQ(chmod(file.c_str(), 0644), 0);
            EXPECT_EQ(eng::SettingsStore(file).getInt("TotalCoins"), 4321);
        } else {
            EXPECT_EQ(e2e::readFile(file / "inside"), "keep me");
        }
    }
}

TEST(PlayerErrors, WritesThatKeepFailingAreToldOnScreenOnceAndTheExitSaysSo) {
    TempDir dir;
    const auto data = dir.path / "data";
    const auto file = data / "settings.db";
    std::filesystem::create_directories(data);
    eng::SettingsStore holder(file);
    holder.setInt("TotalCoins", 100);
    // Declared outside the lambda so that the result of the run outlives the transaction and can
    // be checked after it.
    e2e::RunResult r;
    // Another process holds the file's write lock for the whole session.
    holder.transaction([&] {
        // The game is started from inside the transaction, after this write, so the change is
        // still pending throughout the session. The script stores 150 and then 200 before it
        // expects the notice, waits 9 seconds for it to go, and stores 300 to show that a further
        // failure does not bring it back.
        holder.setInt("held", 1);
        r = runGame(
            "scene highWayGameplay\nframes 1\n"
            "store TotalCoins int 150\nframes 1\n"
            "store TotalCoins int 200\nframes 1\nexpect active:SaveNotice == true\n"
            "get text:SaveNoticeText\n"
            "seconds 9\nexpect active:SaveNotice == false\n"
            "store TotalCoins int 300\nframes 1\nexpect active:SaveNotice == false\n"
            "get store:TotalCoins\nquit\n",
            {"--data-dir", data.string()}, dir.path);
    });
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("text:SaveNoticeText=Progress is not being saved: " + file.string() +
                         " is held by another process"),
              std::string::npos)
        << r.out;
    // The session reads back its own latest value, 300, although none of its writes reached the
    // file, which still holds 100.
    EXPECT_NE(r.out.find("store:TotalCoins=300"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("This session's progress could not be saved: " + file.string()),
              std::string::npos)
        << r.err;
    // Status 1 is the expected end here, so it cannot reveal a failed script expectation; the
    // error text has to be searched for one.
    EXPECT_EQ(r.err.find("expect failed"), std::string::npos) << r.err;
    EXPECT_EQ(eng::SettingsStore(file).getInt("TotalCoins"), 100);

    // With the file free the same session saves, and ends as usual.
    auto again = runGame("store TotalCoins int 300\nframes 1\nquit\n",
                         {"--data-dir", data.string()}, dir.path);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(eng::SettingsStore(file).getInt("TotalCoins"), 300);
}

// Option values that used to get past the checks: NaN passed the frame-delta range, the demo's
// length reached an undefined conversion, a folder ran as an empty script, an unknown log level
// was taken silently and an empty data folder got a baffling message. Each is a clear message
// and status 2, before anything runs.
TEST(PlayerErrors, OptionValuesOutsideWhatTheyMeanAreRefused) {
    TempDir dir;
    const std::string folder = dir.path.string();
    // The first argument is the option and the second its value. The message is a part that the
    // error output must contain, not the whole of it.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--frame-dt", "nan"}, "--frame-dt: Value nan not in range 0.0001 to 1"},
        {{"--frame-dt", "inf"}, "--frame-dt: Value inf not in range 0.0001 to 1"},
        {{"--frame-dt", "0"}, "--frame-dt: Value 0 not in range 0.0001 to 1"},
        {{"--frame-dt", "fast"}, "--frame-dt: Value fast is not a number"},
        {{"--demo-seconds", "nan"}, "--demo-seconds: Value nan not in range 0 to 86400"},
        {{"--demo-seconds", "inf"}, "--demo-seconds: Value inf not in range 0 to 86400"},
        {{"--demo-seconds", "1e300"}, "--demo-seconds: Value 1e300 not in range 0 to 86400"},
        {{"--demo-seconds", "-1"}, "--demo-seconds: Value -1 not in range 0 to 86400"},
        {{"--script", folder}, "'" + folder + "' is a folder, not a script file"},
        {{"--log-level", "loud"}, "--log-level: loud not in {trace,debug,info,warn,error,off}"},
        {{"--data-dir", ""}, "--data-dir: an empty name was given; name a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--demo"};
        // The case about the data folder supplies that option itself, so the usual one is left out
        // to avoid giving it twice.
        if (c.args[0] != "--data-dir")
            args = {"--demo", "--data-dir", (dir.path / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runGame("get frame\n", args, dir.path);
        // Status 2 sets a refused option apart from a store that cannot be used, which ends with
        // 1.
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A script that ran would have printed a "frame=" line, so empty output shows that the
        // refusal came first.
        EXPECT_EQ(r.out, "") << "nothing runs";
    }
}

TEST(PlayerErrors, OptionValuesAtTheEdgesOfTheirRangesStillRun) {
    TempDir dir;
    // Spelling out the type of the first element fixes the type of the list, which lets the others
    // be plain braced pairs.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--frame-dt", "1"},
                                                  {"--frame-dt", "0.0001"},
                                                  {"--log-level", "off"},
                                                  {"--log-level", "trace"},
                                                  {"--demo-seconds", "0"}}) {
        SCOPED_TRACE(extra[0] + " " + extra[1]);
        std::vector<std::string> args = {"--scene", "sandbox", "--data-dir",
                                         (dir.path / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = runGame("frames 2\nget frame\n", args, dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        // The whole output is compared, so even at log level trace no log line may appear on
        // stdout, and a demo length of 0 must not keep the script from running its two frames.
        EXPECT_EQ(r.out, "frame=2\n");
    }
}

}  // namespace
