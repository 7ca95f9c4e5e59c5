/*
 * After each frame, compares the saved balance and best score with the values kept from the frame
 * before, and follows one run from its director through to its end screen. The run state is reset
 * when the director changes or scene time goes back, so the end-screen checks always refer to the
 * current run. Broken rules are counted and logged without stopping the session. The same pass
 * then finishes scripted ads after a random delay.
 */
#include "game/autopilot/SoakMonitor.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/hud/UIControl.h"
#include "game/progress/ProgressKeys.h"
#include "game/ride/GamePlayController.h"

#include <utility>

namespace game {

SoakMonitor::SoakMonitor(std::uint64_t seed, std::function<void(std::string_view)> record)
    : random_(seed ^ 0x50a4c0ffeeULL), record_(std::move(record)) {}

void SoakMonitor::violation(const std::string& what) {
    ++violations;
    lastViolation = what;
    eng::logger("soak")->error("frame {}: {}", frames, what);
}

void SoakMonitor::check(eng::FrameHost& host, eng::SettingsStore& store, eng::Services& services) {
    ++frames;
    gameSeconds += host.clock().scaledDelta;
    const int balance = store.getInt(game::keys::kTotalCoins, game::keys::kTotalCoinsDefault);
    const int best = store.getInt(game::keys::kBestScore, game::keys::kBestScoreDefault);
    // The first frame only sets the baselines; otherwise coins saved from earlier sessions would
    // look like a change.
    if (!started_) {
        started_ = true;
        balance_ = balance;
        best_ = best;
    }
    if (balance < 0) violation("the balance is negative: " + std::to_string(balance));
    if (best < best_) {
        violation("the best score fell from " + std::to_string(best_) + " to " +
                  std::to_string(best));
    }

    // The run being watched, and its end.
    auto* director = host.findObjectOfType<GamePlayController>(true);
    // A new scene is a new run even if its director took the old one's place in memory.
    const bool reloaded = host.clock().sceneTime < lastSceneTime_;
    lastSceneTime_ = host.clock().sceneTime;
    if (director != run_ || reloaded) {
        run_ = director;
        runEnded_ = false;
        handOffReported_ = false;
        endScreensThisRun_ = 0;
        endScreenUp_ = false;
        if (director) ++runs;
    }
    // A disabled director marks the end of the run. The flag latches, so the end counts once and
    // later frames only add waiting time.
    if (director && !director->enabled() && !runEnded_) {
        runEnded_ = true;
        handOffWaited_ = 0;
        ++runsEnded;
    } else if (runEnded_ && !paused()) {
        handOffWaited_ += host.clock().unscaledDelta;
    }

    // The end screen's credit.
    auto* tally = host.findObjectOfType<EndScoreDisplayer>();
    // Measured against the previous frame, so the credit must land by the check that first sees
    // the tally: 120 coins becoming 170 passes only if totalCash is 50.
    const int change = balance - balance_;
    if (tally && !endScreenUp_) {
        ++endScreens;
        ++endScreensThisRun_;
        if (endScreensThisRun_ > 1) violation("a second end screen for one run");
        if (!runEnded_) violation("an end screen for a run that has not ended");
        if (change != tally->totalCash) {
            violation("the end screen credited " + std::to_string(change) + " coins, its tally " +
                      std::to_string(tally->totalCash));
        }
        coinsCredited += change;
    } else if (tally && change != 0) {
        violation("the balance changed by " + std::to_string(change) +
                  " while the end screen stayed up");
    }
    endScreenUp_ = tally != nullptr;
    if (runEnded_ && endScreensThisRun_ == 0 && !handOffReported_ &&
        handOffWaited_ > kHandOffLimit) {
        handOffReported_ = true;
        violation("a finished run never reached its end screen");
    }
    // Moves on every frame, so balance changes with no end screen up are accepted. The best score
    // below keeps its maximum instead, so a fall is reported each frame until it is regained.
    balance_ = balance;
    best_ = std::max(best_, best);

    watchAds(host, services);
}

bool SoakMonitor::paused() {
    const UIControl* hud = UIControl::Static.get();
    // No HUD counts as not paused, so the hand-over wait keeps running.
    return hud && hud->pauseflag;
}

void SoakMonitor::watchAds(eng::FrameHost& host, eng::Services& services) {
    auto* ads = services.scripted().ads;
    if (!ads) return;
    const double now = host.clock().unscaledTime;
    if (!ads->shownAd()) {
        adCloseAt_ = -1;
        return;
    }
    // A negative time means no delay is drawn yet. An ad first seen at 10.0 with a draw of 1.5 is
    // finished on the first frame at or after 11.5, in unscaled time.
    if (adCloseAt_ < 0) {
        adCloseAt_ = now + std::uniform_real_distribution<double>(0.2, 4.0)(random_);
        return;
    }
    if (now < adCloseAt_) return;
    const bool reward = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    const bool done = reward ? ads->rewardShownAd() : ads->closeShownAd();
    if (done) {
        ++adsFinished;
        // The replay plays the viewer back as the script command that does the same.
        if (record_) record_(reward ? "ad reward" : "ad close");
    }
    // Cleared even when the network refused, so an ad still shown gets a new delay and another
    // try.
    adCloseAt_ = -1;
}

}  // namespace game
