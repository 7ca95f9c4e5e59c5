/*
 * Runs the game on short scripts through runGame and checks the exit status, the printed output
 * and the error text that come back. Each test starts with a fresh TempDir as its data folder, so
 * stored keys carry over only where two runs are given the same folder. Status 0 means the script
 * ran through or quit, 1 a failed expect, 2 a line that could not be carried out.
 */
#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace e2e;
using ::testing::HasSubstr;

namespace {
std::vector<std::string> sandbox(const TempDir& d) {
    return {"--scene", "sandbox", "--data-dir", (d.path / "data").string()};
}
}  // namespace

TEST(ScriptRuns, FramesAreCountedAndPrinted) {
    TempDir d;
    // No scene is named here, unlike in the other tests, so frame counting is checked in the scene
    // the game starts with by default.
    auto r = runGame("frames 3\nget frame\n", {"--data-dir", (d.path / "data").string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "frame=3\n");
}

TEST(ScriptRuns, StoredKeysSurviveARestart) {
    TempDir d;
    auto first =
        runGame("store coins int 1250\nstore speed float 0.3\nstore bike text 0.3|0.4|0.5\n",
                sandbox(d), d.path);
    ASSERT_EQ(first.status, 0) << first.err;
    // A second run on the same folder, so the values can only come from what the first one stored.
    // A key never stored reads as "absent" and leaves the status at 0, whereas an unknown target
    // ends a run with 2.
    auto second = runGame("get store:coins\nget store:speed\nget store:bike\nget store:none\n",
                          sandbox(d), d.path);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out,
              "store:coins=1250\nstore:speed=0.3\nstore:bike=0.3|0.4|0.5\nstore:none=absent\n");
}

TEST(ScriptRuns, InputReachesTheSceneAndValuesPrintInShortestForm) {
    TempDir d;
    // The key is up for one frame before the read, yet horizontal is still 0.95: it falls off
    // gradually instead of dropping to 0. An expect that holds prints nothing, so only the four
    // get lines appear in the output.
    auto r = runGame(
        "# hold right for half a second\n"
        "key down Right\nseconds 0.5\nkey up Right\nframes 1\n"
        "get SandboxProbe.horizontal\n"
        "expect SandboxProbe.Static.x > 1\n"
        "get SandboxProbe.Static.ticks\n"
        "set time.scale 0.2\nget time.scale\n"
        "get SandboxProbe.Static.label\n"
        "expect scene == sandbox\n",
        sandbox(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "SandboxProbe.horizontal=0.95\nSandboxProbe.Static.ticks=1\ntime.scale=0.2\n"
              "SandboxProbe.Static.label=probe\n");
}

TEST(ScriptRuns, FailuresAndErrorsHaveTheirStatus) {
    struct Case {
        const char* script;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"frames 2\nexpect frame == 3\n", 1, "expect failed: frame=2 == 3"},
        {"frames 1\n\nfly away\n", 2, "script:3: unknown command 'fly'"},
        {"get Nobody.field\n", 2, "script:1: unknown target 'Nobody.field'"},
        {"frames many\n", 2, "script:1: not a number: 'many'"},
        {"key down NoSuchKey\n", 2, "script:1: unknown key 'NoSuchKey'"},
        {"frames 1\nquit\nfly\n", 0, ""},
    };
    for (const auto& c : cases) {
        TempDir d;
        auto r = runGame(c.script, sandbox(d), d.path);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.script;
    }
}

TEST(ScriptRuns, SameSeedSameOutput) {
    // Separate folders keep the second run from seeing anything the first one stored, leaving the
    // seed and script as the shared input.
    TempDir a, b;
    const char* script = "seconds 2\nget SandboxProbe.updates\nget time.scene\nget objects\n";
    auto r1 = runGame(script,
                      {"--seed", "5", "--scene", "sandbox", "--data-dir", (a.path / "d").string()},
                      a.path);
    auto r2 = runGame(script,
                      {"--seed", "5", "--scene", "sandbox", "--data-dir", (b.path / "d").string()},
                      b.path);
    EXPECT_EQ(r1.status, 0);
    EXPECT_EQ(r1.out, r2.out);
}

TEST(ScriptRuns, ADamagedStoreIsKeptAsideAndTheGameGoesOn) {
    TempDir d;
    auto data = d.path / "data";
    // The folder has to exist first, since an ofstream does not create directories. The temporary
    // stream closes at the end of its statement, so the text is on disk before the game starts.
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.db") << "this is not a database, it is a shopping list";
    auto r = runGame("store coins int 5\nget store:coins\n", sandbox(d), d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "store:coins=5\n");
    // Exactly one file with "damaged" in its name must remain, still holding the original text.
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        if (e.path().filename().string().find("damaged") != std::string::npos) {
            ++aside;
            EXPECT_THAT(readFile(e.path()), HasSubstr("shopping list"));
        }
    }
    EXPECT_EQ(aside, 1);
}
