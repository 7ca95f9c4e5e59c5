/*
 * Settles a finished run as soon as its screen is enabled: the ride's static figures go to the
 * labels, and best score and coins go to the store in one transaction. The animation comes
 * afterwards and credits nothing: the distance count-up ends by calling totalOverTakes, whose own
 * end calls BestDistance and may slide the buttons in. onEnable has to come before showButtons,
 * because it records the places the slides aim for. Labels, sounds and the tweener may each be
 * absent; the steps that need them are then skipped.
 */
#include "game/hud/EndScoreDisplayer.h"

#include "engine/core/Current.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundController.h"
#include "game/hud/HudText.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/TotalCoins.h"
#include "game/ride/GamePlayController.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace game {

std::function<bool(const std::string& path)> EndScoreDisplayer::saveScreenshot;

void EndScoreDisplayer::bind(eng::Binder<EndScoreDisplayer>& b) {
    b.value("totalCash", &EndScoreDisplayer::totalCash);
    b.value("autoCountDelay", &EndScoreDisplayer::autoCountDelay);
    b.value("autoShowButtons", &EndScoreDisplayer::autoShowButtons);
    // The count-up tweens name their callbacks by these strings, so a method renamed here must be
    // renamed in the tween options too.
    b.method("startDistanceCount", &EndScoreDisplayer::startDistanceCount);
    b.method("showButtons", &EndScoreDisplayer::showButtons);
    b.method("BestDistance", &EndScoreDisplayer::BestDistance);
    b.method("changeDistanceText", &EndScoreDisplayer::changeDistanceText);
    b.method("totalOverTakes", &EndScoreDisplayer::totalOverTakes);
    b.method("changeOverTakeText", &EndScoreDisplayer::changeOverTakeText);
    b.method("saveRunPicture", &EndScoreDisplayer::saveRunPicture);
}

namespace {
// The tally's figures are bounded as the wallet bounds a balance: no wrap round, no debt.
int saturated(long long coins) {
    return TotalCoins::boundedBalance(coins);
}
}  // namespace

int EndScoreDisplayer::coinCash(int coins) {
    // Integer division drops the remainder: 57 coins earn 5, and 9 earn nothing.
    return std::max(coins, 0) / 10;
}

int EndScoreDisplayer::distanceCash(int distance) {
    return std::max(distance, 0) / 10;
}

int EndScoreDisplayer::overtakeCash(int overtakes) {
    // Widened before multiplying: 200,000,000 overtakes would make 4,000,000,000, more than a
    // 32-bit int holds. The bound is applied to the true product.
    return saturated(static_cast<long long>(std::max(overtakes, 0)) * kCoinsPerOvertake);
}

int EndScoreDisplayer::cashFor(int coins, int distance, int overtakes) {
    // The first operand is widened, so the whole sum is done in long long. For 57 coins, 1234 m
    // and 8 overtakes it is 5 + 123 + 160 = 288.
    return saturated(static_cast<long long>(distanceCash(distance)) + coinCash(coins) +
                     overtakeCash(overtakes));
}

std::optional<std::string> EndScoreDisplayer::picturesFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return std::string(x);
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / "Pictures").string();
    return std::nullopt;
}

// UI elements are placed by their anchored position, everything else by its transform. setLocalPos
// makes the same choice, so a position read here can be written back there.
glm::vec3 EndScoreDisplayer::localPos(const eng::GameObject& o) {
    if (auto* r = o.getComponent<eng::UiRect>()) return {r->anchoredPosition, 0.0f};
    return o.transform().localPosition();
}

void EndScoreDisplayer::setLocalPos(eng::GameObject& o, glm::vec3 p) {
    if (auto* r = o.getComponent<eng::UiRect>()) {
        r->anchoredPosition = {p.x, p.y};
    } else {
        o.transform().setLocalPosition(p);
    }
}

namespace {

void setText(const eng::Ref<eng::Label>& label, std::string text) {
    if (auto* l = label.get()) l->text = std::move(text);
}

SoundController* sound() {
    return SoundController::Static.get();
}

}  // namespace

void EndScoreDisplayer::onEnable() {
    // showButtons uses the same order for the indices of originalPositions.
    eng::GameObject* buttons[3] = {playAgainButton.get(), mainMenuButton.get(), FbButton.get()};
    for (int i = 0; i < 3; ++i) {
        // Must happen before the third button is shifted below, or its slide would end at the
        // waiting position instead of its resting place.
        if (buttons[i]) originalPositions[static_cast<std::size_t>(i)] = localPos(*buttons[i]);
    }
    if (auto* fb = FbButton.get()) {
        if (fb->getComponent<eng::UiRect>()) {
            setLocalPos(*fb, localPos(*fb) + glm::vec3(kFbOffset, 0.0f, 0.0f));
        } else {
            fb->transform().translate({kFbOffset, 0.0f, 0.0f}, eng::Space::Self);
        }
    }

    // Read once, so the labels, the credit and the log line all describe the same figures.
    const int coins = GamePlayController::collectedCoinsCounts;
    const int distance = GamePlayController::distanceTravelled;
    const int overtakes = GamePlayController::overTakes;
    const int score = GamePlayController::score;
    setText(coinsText, std::to_string(coins));
    setText(coinCashText, std::to_string(coinCash(coins)));
    setText(distancetext, HudText::kilometres(distance) + "km");
    setText(distanceCashText, std::to_string(distanceCash(distance)));
    setText(overTakesText, std::to_string(overtakes));
    setText(overTakeCashText, std::to_string(overtakeCash(overtakes)));
    totalCash = cashFor(coins, distance, overtakes);
    setText(totalcash, std::to_string(totalCash));
    setText(scoreText, std::to_string(score));

    auto& store = progressStore();
    // The new best and the credit are one tally: a run killed in between keeps both or neither.
    store.transaction([&] {
        // The overtake count-up calls this again at its end; unless the score has risen meanwhile,
        // that call finds it already stored and only rewrites the label.
        BestDistance();
        TotalCoins::creditStored(totalCash);
    });
    eng::logger("hud")->info("run tally: {} coins, {} m, {} overtakes -> {} coins (wallet {})",
                             coins, distance, overtakes, totalCash,
                             store.getInt(keys::kTotalCoins, keys::kTotalCoinsDefault));

    if (auto* s = sound()) {
        if (auto* bg = s->BgSoundsObj.get()) bg->setActive(false);
    } else {
        eng::logger("hud")->warn("run tally: no live sound controller");
    }

    if (autoCountDelay >= 0.0f) {
        if (auto* tweener = eng::Tweener::current()) {
            eng::Ref<EndScoreDisplayer> self(this);
            // A tween of zero length serves as a timer: only its delay and its completion matter.
            // The callback checks the reference first, since the screen may be gone by then.
            tweener->valueTo(gameObject(), 0.0f, 1.0f,
                             {.duration = 0.0,
                              .delay = autoCountDelay,
                              .useRealTime = true,
                              .completed = [self] {
                                  if (auto* me = self.get()) me->startDistanceCount();
                              }});
        }
    }
}

void EndScoreDisplayer::onDisable() {
    if (auto* tweener = eng::Tweener::current()) {
        // Tweens are stopped per owner. The timer and the count-ups belong to this object, but
        // each slide belongs to its button, so the buttons need their own calls.
        tweener->stopAll(gameObject());
        for (auto* o : {playAgainButton.get(), mainMenuButton.get(), FbButton.get()}) {
            if (o) tweener->stopAll(*o);
        }
    }
}

void EndScoreDisplayer::startDistanceCount() {
    auto* tweener = eng::Tweener::current();
    if (!tweener) {
        eng::logger("hud")->warn("run tally: no tweener, no count-up");
        return;
    }
    // Each step goes to changeDistanceText, and the end starts the overtake count, so the two
    // count-ups run one after the other.
    tweener->valueTo(gameObject(), 0.0f, static_cast<float>(GamePlayController::distanceTravelled),
                     {.duration = kCountSeconds,
                      .ease = eng::Ease::InOutCubic,
                      .onComplete = "totalOverTakes",
                      .onCompleteTarget = this,
                      .onUpdate = "changeDistanceText",
                      .onUpdateTarget = this,
                      .useRealTime = true});
    if (auto* s = sound()) s->PlayPowerPickUp();
}

// Replaces the kilometres written by onEnable with whole metres: 1234.4 shows as "1234m".
void EndScoreDisplayer::changeDistanceText(float value) {
    if (auto* s = sound()) s->playCoinHit();
    setText(distancetext, HudText::whole(value) + "m");
}

void EndScoreDisplayer::totalOverTakes() {
    auto* tweener = eng::Tweener::current();
    if (!tweener) return;
    eng::Ref<EndScoreDisplayer> self(this);
    // Two things hang on the end of this tween: BestDistance is called by name, and the completed
    // callback slides the buttons in when autoShowButtons is set.
    tweener->valueTo(gameObject(), 0.0f, static_cast<float>(GamePlayController::overTakes),
                     {.duration = kCountSeconds,
                      .ease = eng::Ease::InOutCubic,
                      .onComplete = "BestDistance",
                      .onCompleteTarget = this,
                      .onUpdate = "changeOverTakeText",
                      .onUpdateTarget = this,
                      .useRealTime = true,
                      .completed = [self] {
                          if (auto* me = self.get(); me && me->autoShowButtons) me->showButtons();
                      }});
}

void EndScoreDisplayer::changeOverTakeText(float value) {
    setText(overTakesText, "100 x" + HudText::whole(value));
    if (auto* s = sound()) s->playCoinHit();
}

void EndScoreDisplayer::BestDistance() {
    auto& store = progressStore();
    const int score = GamePlayController::score;
    // Strictly less: a run that only equals the best shows no badge and writes nothing.
    if (store.getInt(keys::kBestScore, keys::kBestScoreDefault) < score) {
        if (auto* badge = NewSticker.get()) badge->setActive(true);
        store.setInt(keys::kBestScore, score);
        store.setFloat(keys::kDriverFame, static_cast<float>(score));  // what the leaderboard gets
        eng::logger("hud")->info("run tally: new best score {}", score);
    }
    // Read back from the store, so the label shows the standing best whether or not this run beat
    // it.
    setText(bestScoreText, std::to_string(store.getInt(keys::kBestScore, keys::kBestScoreDefault)));
}

void EndScoreDisplayer::slide(eng::GameObject* o, glm::vec3 to, double delay) {
    auto* tweener = eng::Tweener::current();
    if (!o || !tweener) return;
    eng::TweenOptions options{.duration = kSlideSeconds,
                              .delay = delay,
                              .ease = eng::Ease::InOutBounce,
                              .useRealTime = true};
    if (o->getComponent<eng::UiRect>()) {
        // A UI element is placed by its layout rectangle; the slide starts wherever it is when
        // its delay is over.
        eng::Ref<eng::GameObject> ref(o);
        // Shared because the callback may be copied; every copy must see the same start point. It
        // stays empty until the first update. From x = 140 to 100, t = 0.25 gives 130.
        auto from = std::make_shared<std::optional<glm::vec3>>();
        options.updated = [ref, from, to](float t) {
            auto* g = ref.get();
            if (!g) return;
            if (!*from) *from = localPos(*g);
            setLocalPos(*g, **from + (to - **from) * t);
        };
        tweener->valueTo(*o, 0.0f, 1.0f, options);
        return;
    }
    tweener->moveTo(*o, to, options, eng::Space::Self);
}

void EndScoreDisplayer::showButtons() {
    if (auto* s = sound()) s->PlaySlider();
    // The delays let each 0.5 s slide finish before the next begins: the first ends at 0.5, the
    // second runs from 0.6 to 1.1, and the third starts at 1.3.
    slide(playAgainButton.get(), originalPositions[0], 0.0);
    slide(mainMenuButton.get(), originalPositions[1], kMainMenuDelay);
    slide(FbButton.get(), originalPositions[2], kFbDelay);
}

void EndScoreDisplayer::saveRunPicture() {
    auto log = eng::logger("hud");
    const auto folder = picturesFolder();
    if (!folder) {
        log->warn("run picture: no pictures folder (HOME is not set)");
        return;
    }
    // Calling an empty std::function would throw, so the unset hook is caught here.
    if (!saveScreenshot) {
        log->warn("run picture: no window to take a picture of");
        return;
    }
    std::error_code ec;
    // With an error code this reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(*folder, ec);
    if (ec) {
        log->warn("run picture: cannot make '{}': {}", *folder, ec.message());
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    // The stamp is eight digits, a dash and six digits, so with its terminator it takes 16 of the
    // 32 bytes.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string path =
        (std::filesystem::path(*folder) / ("tarmac-comet-run-" + std::string(stamp) + ".png"))
            .string();
    // lastPicture changes only on success, so after a failure it still names the previous picture.
    if (saveScreenshot(path)) {
        lastPicture = path;
        log->info("run picture saved to '{}'", path);
    } else {
        log->warn("run picture: could not write '{}'", path);
    }
}

}  // namespace game
