// The game killed with SIGKILL while it credits run tallies keeps every tally it reported and
// loses at most the one in flight, whole: the new best score and the coins arrive together. Each
// run ends rides by an empty tank in a loop and prints the stored figures after every tally; the
// test kills it at a random moment and opens the store itself. HW_KILLS=N sets the kills of the
// quick in-process crash test; this one, a process start each, makes a quarter as many (a
// fortieth in a sanitizer build).

#include "GameProcess.h"
#include "engine/storage/SettingsStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

// Figures of every scripted run: 25 coins, 1234 m and 3 overtakes earn 2 + 123 + 60 coins.
constexpr int kCash = 185;

struct Figures {
    int coins = 0;
    int best = 0;
    bool operator==(const Figures&) const = default;
};

std::string tallies(int firstScore, int count) {
    std::ostringstream s;
    s << "ads nofill\n";
    for (int i = 0; i < count; ++i) {
        s << "key down Up\nseconds 2\nset playerBIKEControl.bikeFuel 0\nseconds 1.1\n"
          << "set GamePlayController.collectedCoinsCounts 25\n"
          << "set GamePlayController.distanceTravelled 1234\n"
          << "set GamePlayController.overTakes 3\n"
          << "set GamePlayController.score " << firstScore + i << "\n"
          << "seconds 8\nexpect active:gameEndMenu == true\n"
          << "get store:TotalCoins\nget store:BestScore\nkey up Up\nscene highWayGameplay\n";
    }
    return s.str();
}

// The figures the game printed after each tally it finished.
std::vector<Figures> reported(const std::string& out) {
    std::vector<Figures> found;
    std::istringstream in(out);
    Figures f;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("store:TotalCoins=", 0) == 0) f.coins = std::stoi(line.substr(17));
        if (line.rfind("store:BestScore=", 0) == 0) {
            f.best = std::stoi(line.substr(16));
            found.push_back(f);
        }
    }
    return found;
}

// Real milliseconds a whole run of `count` tallies takes (on a store of its own).
double runMilliseconds(const TempDir& d, int count) {
    const auto start = std::chrono::steady_clock::now();
    auto r = runGame(tallies(1, count) + "quit\n",
                     {"--scene", "highWayGameplay", "--data-dir",
                      (d.path / ("timing-" + std::to_string(count))).string()},
                     d.path);
    EXPECT_EQ(r.status, 0) << r.err;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int kills() {
    int n = 200;
    if (const char* s = std::getenv("HW_KILLS"); s && std::atoi(s) > 0) n = std::atoi(s);
#if defined(__SANITIZE_ADDRESS__)
    // Each start of a sanitizer build takes seconds; the in-process crash test covers the many.
    return std::max(1, n / 40);
#else
    return std::max(1, n / 4);
#endif
}

}  // namespace

TEST(ProgressKill, AKilledGameKeepsEveryReportedTallyAndLosesAtMostTheOneInFlight) {
    TempDir d;
    const auto data = d.path / "data";
    const auto script = d.path / "script.txt";
    const auto out = d.path / "out.txt";
    // Kills land from halfway through start-up to about twenty tallies in, however fast this
    // build runs (a sanitizer build starts several times slower).
    const double startUp = runMilliseconds(d, 0);
    const double perTally = std::max(0.1, (runMilliseconds(d, 10) - startUp) / 10);
    std::uniform_real_distribution<double> when(startUp / 2, startUp + 20 * perTally);
    std::mt19937 timing(7);
    Figures now;  // what the store holds between runs
    int reportedTotal = 0;
    const int n = kills();
    for (int k = 0; k < n; ++k) {
        std::ofstream(script) << tallies(now.best + 1, 300);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen((out.string() + ".err").c_str(), "w", stderr);
            const std::string dataDir = data.string(), scriptFile = script.string();
            execl(HW_GAME_BINARY, HW_GAME_BINARY, "--headless", "--scene", "highWayGameplay",
                  "--data-dir", dataDir.c_str(), "--script", scriptFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(when(timing)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "run " << k << " ended by itself, status " << WEXITSTATUS(status) << ":\n"
            << readFile(out);

        // Each report is one more tally on top of the last.
        const auto seen = reported(readFile(out));
        Figures expected = now;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            expected = {expected.coins + kCash, now.best + 1 + static_cast<int>(i)};
            ASSERT_EQ(seen[i], expected) << "run " << k << ", tally " << i;
        }
        reportedTotal += static_cast<int>(seen.size());
        const Figures inFlight{expected.coins + kCash,
                               now.best + 1 + static_cast<int>(seen.size())};

        eng::SettingsStore store(data / "settings.db");
        ASSERT_TRUE(store.persistent()) << "run " << k;
        ASSERT_FALSE(store.recoveredFromDamage()) << "run " << k << ": the file was damaged";
        const Figures found{store.getInt("TotalCoins"), store.getInt("BestScore")};
        ASSERT_TRUE(found == expected || found == inFlight)
            << "run " << k << ": stored coins " << found.coins << " and best " << found.best
            << "; reported " << expected.coins << " and " << expected.best;
        now = found;
    }
    std::printf("%d kills, %d tallies reported and kept, %d coins in the end\n", n, reportedTotal,
                now.coins);
}
