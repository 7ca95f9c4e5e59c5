// Saved progress survives the game being killed at any moment. A child process runs the game's
// own writes (rewarded coins, upgrades, item-shop purchases, run tallies, erasing progress) on a
// real store file, telling the parent after each one; the parent kills it with SIGKILL at a
// random moment, opens the file and checks that it holds exactly the writes that completed, plus
// at most the one in flight, whole. HW_KILLS=N sets the number of kills (200 by default).

#include "engine/core/Log.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/offers/RewardVideoPanel.h"
#include "game/progress/BikeConfiguration.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/ride/GamePlayController.h"
#include "game/shop/PurchaseItems.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// One write of the game's, drawn at random.
struct Op {
    enum Kind { Reward, Upgrade, Nitrous, Magnet, Tally, Erase } kind = Reward;
    int bike = 0;
    int stat = 0;
    int coins = 0, metres = 0, overtakes = 0, score = 0;
};

std::vector<Op> drawOps(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Op> ops;
    for (int i = 0; i < count; ++i) {
        Op op;
        const int r = roll(0, 99);
        if (r < 25) {
            op.kind = Op::Reward;
        } else if (r < 50) {
            op.kind = Op::Upgrade;
            op.bike = roll(0, 5);
            op.stat = roll(0, 2);
        } else if (r < 65) {
            op.kind = Op::Nitrous;
        } else if (r < 75) {
            op.kind = Op::Magnet;
        } else if (r < 98) {
            op.kind = Op::Tally;
            op.coins = roll(0, 300);
            op.metres = roll(10, 20000);
            op.overtakes = roll(0, 40);
            op.score = roll(0, 5000);
        } else {
            op.kind = Op::Erase;
        }
        ops.push_back(op);
    }
    return ops;
}

// The game's progress objects over a store: a wallet on its label, the rewarded-video offer,
// the item shop and the end-of-run screen.
class Rig {
  public:
    explicit Rig(eng::SettingsStore& store) {
        eng::setCurrent(&store);
        progresstest::resetClassWideValues();
        auto& label = host_.createObject("CoinsLabel");
        auto& wallet = host_.createObject("Wallet");
        wallet.addComponent<TotalCoins>().coinsTxt = &label;
        offer_ = &host_.createObject("RewardVideoPanel").addComponent<RewardVideoPanel>();
        shop_ = &host_.createObject("ItemShop").addComponent<PurchaseItems>();
        endScreen_ = &host_.createObject("gameEndMenu");
        endScreen_->setActive(false);
        endScreen_->addComponent<EndScoreDisplayer>();
        host_.runFrame(1.0 / 60.0);  // the wallet registers
    }
    ~Rig() {
        progresstest::resetClassWideValues();
        eng::setCurrent<eng::SettingsStore>(nullptr);
    }

    // Runs one op; `landed` is called after each of its steps that the game writes as one
    // (an upgrade first creates the catalogue, which may write the starting tables).
    template <class Landed>
    void run(const Op& op, Landed landed) {
        switch (op.kind) {
            case Op::Reward:
                offer_->OnRewarded();  // the video was watched to the end
                break;
            case Op::Nitrous:
            case Op::Magnet: {
                const bool nitrous = op.kind == Op::Nitrous;
                const std::string_view key = nitrous ? keys::kNitrousCount : keys::kMagnetCount;
                const int full = nitrous ? PurchaseItems::kMaxNitrous : PurchaseItems::kMaxMagnets;
                if (progressStore().getInt(key) >= full) {
                    progressStore().setInt(key, 0);  // a ride used them all up
                    landed();
                }
                if (nitrous) {
                    shop_->buyNitrous();
                } else {
                    shop_->buyMagnet();
                }
                break;
            }
            case Op::Upgrade: {
                BikeConfiguration catalogue;
                landed();
                if (op.stat == 0) catalogue.UpdateBikeSpeed(op.bike);
                if (op.stat == 1) catalogue.UpdateBikeBrake(op.bike);
                if (op.stat == 2) catalogue.UpdateBikeHandling(op.bike);
                break;
            }
            case Op::Tally:
                GamePlayController::collectedCoinsCounts = op.coins;
                GamePlayController::distanceTravelled = op.metres;
                GamePlayController::overTakes = op.overtakes;
                GamePlayController::score = op.score;
                endScreen_->setActive(true);
                endScreen_->setActive(false);
                break;
            case Op::Erase: {
                TotalCoins::staticInstance->ClearCoins();
                landed();
                BikeConfiguration anew;  // the next screen writes the catalogue again
                (void)anew;
                break;
            }
        }
        landed();
    }
    void run(const Op& op) {
        run(op, [] {});
    }

  private:
    eng::FrameHost host_;
    eng::GameObject* endScreen_ = nullptr;
    RewardVideoPanel* offer_ = nullptr;
    PurchaseItems* shop_ = nullptr;
};

// A store in memory holding what `from` holds.
eng::SettingsStore copyOf(const eng::SettingsStore& from) {
    auto to = eng::SettingsStore::inMemory();
    for (const auto& key : from.keys()) {
        switch (*from.kindOf(key)) {
            case eng::SettingsStore::Kind::Int:
                to.setInt(key, from.getInt(key));
                break;
            case eng::SettingsStore::Kind::Float:
                to.setFloat(key, from.getFloat(key));
                break;
            case eng::SettingsStore::Kind::Text:
                to.setString(key, from.getString(key));
                break;
        }
    }
    return to;
}

// Runs the ops in a child until it is killed; one byte on `fd` after each completed op.
[[noreturn]] void writeUntilKilled(const fs::path& file, const std::vector<Op>& ops, int fd) {
    eng::setLogLevel(spdlog::level::off);
    {
        eng::SettingsStore store(file);
        Rig rig(store);
        for (const Op& op : ops) {
            rig.run(op);
            if (write(fd, "x", 1) != 1) _exit(3);
        }
    }
    pause();  // all done: wait for the kill like the others
    _exit(0);
}

int killsWanted() {
    if (const char* n = std::getenv("HW_KILLS"); n && std::atoi(n) > 0) return std::atoi(n);
    return 200;
}

}  // namespace

TEST(ProgressCrash, AKilledGameKeepsEveryCompletedWriteAndLosesAtMostTheOneInFlight) {
    progresstest::resetClassWideValues();
    eng::setLogLevel(spdlog::level::off);
    char tmpl[] = "/tmp/hw-crash-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path file = dir / "settings.db";
    constexpr int kOpsPerRun = 4000;

    std::mt19937 timing(20240601);
    auto start = eng::SettingsStore::inMemory();  // what the file held when the run began
    const int kills = killsWanted();
    int completedTotal = 0, inFlightLanded = 0, cutDuringOpen = 0;
    for (int k = 0; k < kills; ++k) {
        const auto ops = drawOps(static_cast<unsigned>(k) + 1, kOpsPerRun);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(file, ops, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Anywhere from the store being opened to a few dozen writes later (each waits for the
        // disk).
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(timing)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << ": the writer ended by itself";
        int done = 0;
        fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        char buf[4096];
        for (ssize_t got; (got = read(pipeFds[0], buf, sizeof buf)) > 0;)
            done += static_cast<int>(got);
        close(pipeFds[0]);
        ASSERT_LT(done, kOpsPerRun) << "kill " << k << ": the writer ran out of work";
        completedTotal += done;
        if (done == 0) ++cutDuringOpen;

        // What the file must hold: the state before this run with `done` ops applied, or with
        // the one in flight as well.
        Snapshot before;
        {
            eng::SettingsStore disk(file);
            ASSERT_TRUE(disk.persistent()) << "kill " << k;
            ASSERT_FALSE(disk.recoveredFromDamage()) << "kill " << k << ": the file was damaged";
            const Snapshot found = progresstest::snapshot(disk);

            // Replays this run's ops on a copy of the state the run started from.
            eng::SettingsStore model = copyOf(start);
            std::vector<Snapshot> inFlight;  // after each step of the op in flight
            {
                Rig rig(model);
                for (int i = 0; i < done; ++i)
                    rig.run(ops[static_cast<std::size_t>(i)]);
                before = progresstest::snapshot(model);
                rig.run(ops[static_cast<std::size_t>(done)],
                        [&] { inFlight.push_back(progresstest::snapshot(model)); });
            }
            if (found != before) {
                bool whole = false;
                for (const auto& s : inFlight)
                    whole = whole || found == s;
                ASSERT_TRUE(whole) << "kill " << k << " after " << done
                                   << " completed writes: the file holds neither those writes "
                                      "nor those plus a whole step of the one in flight";
                ++inFlightLanded;
            }
            start = copyOf(disk);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    RecordProperty("kills", kills);
    RecordProperty("completedWrites", completedTotal);
    std::printf(
        "%d kills, %d completed writes, %d in-flight writes found whole, %d kills during "
        "start-up\n",
        kills, completedTotal, inFlightLanded, cutDuringOpen);
}

}  // namespace game
