// The autopilot riding whole sessions, and replays: a recorded session plays back to the same
// end, and a damaged replay file is refused with a clear message.

#include "GameProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::vector<std::string> args(const TempDir& d, std::vector<std::string> more) {
    std::vector<std::string> a = {"--data-dir", (d.path / "data").string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The value printed for `target` (the last one), or "" when none.
std::string value(const std::string& out, const std::string& target) {
    std::istringstream in(out);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(target + "=", 0) == 0) found = line.substr(target.size() + 1);
    }
    return found;
}

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

void write(const std::filesystem::path& file, const std::vector<std::string>& content) {
    std::ofstream out(file);
    for (const auto& line : content)
        out << line << '\n';
}

}  // namespace

// Four game minutes on each seed: the tank runs dry about every two minutes, so the autopilot
// rides at least two whole runs and restarts from the end screen in between, with no crash.
// One test per seed, so that each stays well inside the time limit on the sanitizer build.
class AutopilotSeed : public ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotSeed, RidesFourMinutesWithoutACrashAndRestartsFromTheEndScreen) {
    const char* seed = GetParam();
    {
        TempDir d;
        auto r = runGame(
            "ads nofill\nautopilot on\nseconds 240\n"
            "get autopilot.crashes\nget autopilot.runs\nget autopilot.seconds\n"
            "get autopilot.presses\nget store:TotalCoins\nget store:BestScore\n",
            args(d, {"--scene", "highWayGameplay", "--seed", seed}), d.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "autopilot.crashes"), "0") << r.out;
        EXPECT_GE(std::stoi(value(r.out, "autopilot.runs")), 2) << r.out;
        EXPECT_GE(std::stod(value(r.out, "autopilot.seconds")), 200.0) << r.out;
        // Every run's tally reached the wallet and the best score.
        EXPECT_GT(std::stoi(value(r.out, "store:TotalCoins")), 300) << r.out;
        EXPECT_GE(std::stoi(value(r.out, "store:BestScore")), 1000) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotSeed, ::testing::Values("1", "2", "3"));

TEST(Autopilot, TwoWayTrafficAndTiltSteeringAreRiddenToo) {
    for (const char* setup : {"set levelSelection.trafficMode 1\n", "store ControlType int 1\n"}) {
        SCOPED_TRACE(setup);
        TempDir d;
        auto r = runGame(std::string("ads nofill\n") + setup +
                             "scene highWayGameplay\nautopilot on\nseconds 100\n"
                             "get autopilot.crashes\nget GamePlayController.overTakes\n"
                             "get GamePlayController.distanceTravelled\n",
                         args(d, {"--scene", "highWayGameplay", "--seed", "5"}), d.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "autopilot.crashes"), "0") << r.out;
        EXPECT_GT(std::stoi(value(r.out, "GamePlayController.distanceTravelled")), 900) << r.out;
    }
}

TEST(Autopilot, PressesThroughTheMenusIntoARide) {
    TempDir d;
    auto r = runGame("ads nofill\nautopilot on\nseconds 20\nget scene\nget autopilot.runs\n",
                     args(d, {}), d.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "scene"), "highWayGameplay") << r.out;
    EXPECT_EQ(value(r.out, "autopilot.runs"), "1");
}

namespace {

// A session of every kind of input: the script's keys, axis and gamepad, the autopilot's keys,
// axis and presses, stored values and the ad double changed between frames, ads closed by the
// soak watch's viewer, and a restart through the end screen.
const char* kSession =
    "soak on\nads fill\nstore TotalCoins int 250\nset levelSelection.trafficMode 1\n"
    "autopilot on\nseconds 25\nautopilot off\n"
    "key down Up\naxis Horizontal 0.4\nseconds 1\naxis Horizontal -0.4\nseconds 1\n"
    "axis Horizontal 0\nkey down N\nseconds 1\nkey up N\n"
    "gamepad connect\ngamepad axis LeftX 0.5\nseconds 0.5\ngamepad disconnect\n"
    "ads nofill\nautopilot on\nseconds 140\n";

const char* kEndState =
    "get scene\nget GamePlayController.score\nget GamePlayController.distanceTravelled\n"
    "get GamePlayController.collectedCoinsCounts\nget GamePlayController.overTakes\n"
    "get store:TotalCoins\nget store:BestScore\nget playerBIKEControl.thisPosition\nget frame\n";

}  // namespace

TEST(Replay, ARecordedSessionPlaysBackToTheSameEnd) {
    TempDir d;
    const auto file = d.path / "session.jsonl";
    auto live = runGame(std::string(kSession) + kEndState,
                        args(d, {"--seed", "11", "--record", file.string()}), d.path);
    ASSERT_EQ(live.status, 0) << live.err;
    ASSERT_EQ(value(live.out, "scene"), "highWayGameplay") << live.out;
    ASSERT_NE(value(live.out, "GamePlayController.score"), "0");

    // Played back twice, with no data folder of its own: the same end each time, and the end
    // the file recorded (the replay checks it and would exit 1 on a difference).
    for (int i = 0; i < 2; ++i) {
        TempDir other;
        auto played = runGame(kEndState, {"--replay", file.string()}, other.path);
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.out, live.out);
        EXPECT_THAT(played.err, Not(HasSubstr("differs")));
    }
}

TEST(Replay, AnEndThatDiffersIsReportedWithWhatDiffers) {
    TempDir d;
    const auto file = d.path / "session.jsonl";
    auto live = runGame("ads nofill\nautopilot on\nseconds 20\n",
                        args(d, {"--scene", "highWayGameplay", "--record", file.string()}), d.path);
    ASSERT_EQ(live.status, 0) << live.err;
    auto content = lines(file);
    ASSERT_GT(content.size(), 1000u);
    // The session as if it had ridden one frame less: the end no longer matches.
    std::string& last = content.back();
    ASSERT_THAT(last, HasSubstr("\"frames\":1200"));
    last.replace(last.find("\"frames\":1200"), 13, "\"frames\":1199");
    content.erase(content.end() - 2);
    write(file, content);
    auto played = runGame("", {"--replay", file.string()}, d.path);
    EXPECT_EQ(played.status, 1) << played.err;
    EXPECT_THAT(played.err, HasSubstr("the end differs from the recording"));
    EXPECT_THAT(played.err, HasSubstr("playerBIKEControl.thisPosition="));
}

TEST(Replay, ASessionCutShortStillPlaysWithAWarning) {
    TempDir d;
    const auto file = d.path / "session.jsonl";
    auto live = runGame("ads nofill\nautopilot on\nseconds 10\nget frame\n",
                        args(d, {"--scene", "highWayGameplay", "--record", file.string()}), d.path);
    ASSERT_EQ(live.status, 0) << live.err;
    auto content = lines(file);
    content.resize(content.size() - 101);  // the end record and the last 100 frames
    write(file, content);
    auto played = runGame("get frame\n", {"--replay", file.string()}, d.path);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_THAT(played.err, HasSubstr("stops before the session's end"));
    EXPECT_EQ(value(played.out, "frame"), "500");
}

TEST(Replay, AReplayRecordedUnderTheFormerNamePlaysToo) {
    TempDir d;
    const auto file = d.path / "session.jsonl";
    auto live = runGame("ads nofill\nautopilot on\nseconds 3\n",
                        args(d, {"--scene", "highWayGameplay", "--record", file.string()}), d.path);
    ASSERT_EQ(live.status, 0) << live.err;
    auto content = lines(file);
    ASSERT_FALSE(content.empty());
    const std::string magic = R"("replay":"tarmac-comet")";
    const auto at = content.front().find(magic);
    ASSERT_NE(at, std::string::npos) << content.front();
    content.front().replace(at, magic.size(), R"("replay":"highway-rider")");
    write(file, content);
    auto played = runGame("", {"--replay", file.string()}, d.path);
    EXPECT_EQ(played.status, 0) << played.err;
}

TEST(Replay, ADamagedFileIsRefusedWithAClearMessage) {
    const std::string header =
        R"({"replay":"tarmac-comet","version":1,"seed":3,"scene":"highWayGameplay",)"
        R"("width":1280,"height":720,"dpi":96,"pixelsPerPoint":1,"services":"scripted",)"
        R"("offline":false,"editor":false,"store":[["TotalCoins","int",5]]})";
    struct Case {
        std::vector<std::string> file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, "the file is empty"},
        {{"hello"}, "line 1: not valid JSON"},
        {{R"({"replay":"other","version":1})"}, "line 1: not a Tarmac Comet replay"},
        {{R"({"replay":"tarmac-comet","version":2})"}, "line 1: replay format version 2"},
        {{R"({"replay":"tarmac-comet","version":1,"seed":3})"}, "line 1: missing \"scene\""},
        {{std::regex_replace(header, std::regex(R"("dpi":96)"), R"("dpi":-1)")},
         "line 1: \"dpi\" out of range"},
        {{std::regex_replace(header, std::regex(R"("pixelsPerPoint":1)"),
                             R"("pixelsPerPoint":1e30)")},
         "line 1: \"pixelsPerPoint\" out of range"},
        {{header, R"({"dt":0.0166})", R"({"dt":0.01)"}, "line 3: not valid JSON"},
        {{header, R"({"dt":-1})"}, "line 2: \"dt\" must be between"},
        {{header, R"({"dt":0.0166,"in":[["key","Up",true]]})"}, "line 2: a key code must be"},
        {{header, R"({"dt":0.0166,"in":[["jump"]]})"}, "line 2: unknown input kind 'jump'"},
        {{header, R"({"dt":0.0166,"in":[["button",9,true,true]]})"},
         "line 2: a pointer button out of range"},
        {{header, R"({"frame":1})"}, "line 2: expected a \"cmd\", \"dt\" or \"end\" record"},
        {{header, R"({"dt":0.0166})", R"({"end":{"frames":5,"state":{},"store":[]}})"},
         "line 3: the end record counts 5 frames but the file holds 1"},
        {{header, R"({"end":{"frames":0,"state":{},"store":[]}})", R"({"dt":0.0166})"},
         "line 3: nothing may follow the end record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir d;
        const auto file = d.path / "bad.jsonl";
        write(file, c.file);
        auto r = runGame("get frame\n", {"--replay", file.string()}, d.path);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_THAT(r.err, HasSubstr("cannot play replay"));
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_EQ(r.out, "") << "nothing runs from a refused file";
    }
    TempDir d;
    auto missing = runGame("", {"--replay", (d.path / "none.jsonl").string()}, d.path);
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, HasSubstr("cannot open the file"));
}

namespace {

const char* kSandboxHeader =
    R"({"replay":"tarmac-comet","version":1,"seed":3,"scene":"sandbox",)"
    R"("width":1280,"height":720,"dpi":96,"pixelsPerPoint":1,"services":"scripted",)"
    R"("offline":false,"editor":false,"store":[["TotalCoins","int",5]]})";

// A replay line holding one command, written as the recorder writes it.
std::string commandLine(const std::string& command) {
    std::string quoted;
    for (char ch : command) {
        if (ch == '"' || ch == '\\') quoted += '\\';
        quoted += ch;
    }
    return R"({"cmd":")" + quoted + R"("})";
}

}  // namespace

// A replay is outside input (a file shared by someone else): it may only carry the commands a
// recording writes, with numbers the game can hold. A command that writes files, reads, runs
// frames or waits, or a number that is not finite, is refused with its line before anything of
// the file runs.
TEST(Replay, AFileCarryingCommandsARecordingCannotHoldIsRefused) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"screenshot CANARY", "the command 'screenshot' cannot be in a replay"},
        {"frames 5", "the command 'frames' cannot be in a replay"},
        {"seconds 2", "the command 'seconds' cannot be in a replay"},
        {"get scene", "the command 'get' cannot be in a replay"},
        {"expect frame == 0", "the command 'expect' cannot be in a replay"},
        {"quit", "the command 'quit' cannot be in a replay"},
        {"key down Up", "the command 'key' cannot be in a replay"},
        {"autopilot on", "the command 'autopilot' cannot be in a replay"},
        {"soak on", "the command 'soak' cannot be in a replay"},
        {"sound coin", "the command 'sound' cannot be in a replay"},
        {"set time.scale inf", "'inf' in the command 'set' is not a finite number"},
        {"set time.scale 1e308", "'1e308' in the command 'set' is not a finite number"},
        {"set GamePlayController.speed nan", "'nan' in the command 'set' is not a finite number"},
        {"store Volume float -inf", "'-inf' in the command 'store' is not a finite number"},
        {"ads fill inf", "'inf' in the command 'ads' is not a finite number"},
        {"remote IntPerSession 1e300", "'1e300' in the command 'remote' is not a finite number"},
        {"store Name text \"open", "the command 'store Name text \"open': unbalanced quotes"},
        {"  # nothing", "an empty command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir d;
        const auto canary = d.path / "important.txt";
        std::ofstream(canary) << "the player's own file";
        std::string command = c.command;
        if (auto at = command.find("CANARY"); at != std::string::npos)
            command.replace(at, 6, canary.string());
        const auto file = d.path / "shared.jsonl";
        write(file, {kSandboxHeader, commandLine("store TotalCoins int 9"), R"({"dt":0.0166})",
                     commandLine(command), R"({"dt":0.0166})"});
        auto r = runGame("get frame\n", {"--replay", file.string()}, d.path);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_THAT(r.err, HasSubstr("cannot play replay"));
        EXPECT_THAT(r.err, HasSubstr(std::string("line 4: ") + c.message));
        EXPECT_EQ(r.out, "") << "nothing runs from a refused file";
        EXPECT_THAT(r.err, Not(HasSubstr("playing its"))) << "refused, not played";
        EXPECT_EQ(e2e::readFile(canary), "the player's own file");
    }
}

// Played where a screenshot can be taken (offscreen drawing), a replay's screenshot command used
// to overwrite whatever file it named.
TEST(Replay, AReplayCannotWriteAFileWhereScreenshotsCanBeTaken) {
    TempDir d;
    const auto canary = d.path / "important.txt";
    std::ofstream(canary) << "the player's own file";
    const auto file = d.path / "shared.jsonl";
    write(file, {kSandboxHeader, R"({"dt":0.0166})", commandLine("screenshot " + canary.string()),
                 R"({"dt":0.0166})"});
    const std::string cmd = std::string("ALSOFT_DRIVERS=null LP_NUM_THREADS=2 ") + HW_GAME_BINARY +
                            " --offscreen --width 320 --height 180 --audio silent --replay " +
                            file.string() + " > /dev/null 2> " + (d.path / "err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_THAT(e2e::readFile(d.path / "err.txt"),
                HasSubstr("line 3: the command 'screenshot' cannot be in a replay"));
    EXPECT_EQ(e2e::readFile(canary), "the player's own file");
}

// Every command a recording writes still plays: stored values of each kind (a text value may be
// any word), targets, the layout, focus and the scripted services' answers.
TEST(Replay, EveryCommandARecordingWritesStillPlays) {
    TempDir d;
    const auto file = d.path / "handmade.jsonl";
    write(file,
          {kSandboxHeader, commandLine("store TotalCoins int 9"),
           commandLine("store Volume float 0.5"), commandLine("store Name text inf"),
           commandLine("store Motto text \"a # b\""), commandLine("set time.scale 0.5"),
           commandLine("window 800 600"), commandLine("focus gained"), commandLine("ads fill 2"),
           commandLine("remote IntPerSession 3"), commandLine("update none"),
           commandLine("consent obtained"), commandLine("net online"), R"({"dt":0.0166})"});
    auto r = runGame(
        "get store:TotalCoins\nget store:Volume\nget store:Name\nget store:Motto\n"
        "get time.scale\nget frame\n",
        {"--replay", file.string()}, d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "store:TotalCoins=9\nstore:Volume=0.5\nstore:Name=inf\nstore:Motto=a # b\n"
              "time.scale=0.5\nframe=1\n");
}
