/*
 * Links the menu to the game services' leaderboard. start() launches a routine that asks for
 * sign-in, and the answer arrives later through a callback that fills mleaderBoard on success.
 * Score reports also answer by callback. Each callback holds a weak life token beside the raw
 * pointer, because the component may be destroyed before the service replies.
 */
#include "game/menus/LeaderBoardCounter.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ProgressKeys.h"

#include <memory>

namespace game {

bool LeaderBoardCounter::auth = false;

namespace {

auto lbLog() {
    return eng::logger("leaderboard");
}

const char* trueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void LeaderBoardCounter::bind(eng::Binder<LeaderBoardCounter>& b) {
    b.method("SubmitleaderBoardScore", &LeaderBoardCounter::SubmitleaderBoardScore);
    b.method("ShowLeaderBoard", &LeaderBoardCounter::ShowLeaderBoard);
    b.value("auth", &auth);
    b.value("score", &LeaderBoardCounter::score);
    // Reflects a successful answer held by this object, unlike auth, which only says that an
    // attempt was made.
    b.getter("signedIn", [](const LeaderBoardCounter& c) { return c.mleaderBoard.has_value(); });
}

std::string LeaderBoardCounter::leaderboardId() {
    auto* services = eng::current<eng::Services>();
    return services ? services->config.leaderboardId : std::string();
}

void LeaderBoardCounter::start() {
    // auth is static, so coming back to the menu scene does not start a second sign-in.
    if (!auth && host().sceneIndex() == kSignInSceneIndex) startRoutine(InitLeaderboard());
}

eng::Routine LeaderBoardCounter::InitLeaderboard() {
    co_await eng::seconds(0);
    auto* services = eng::current<eng::Services>();
    if (!services) {
        lbLog()->warn("leaderboard: no game services; not signed in");
    } else {
        lbLog()->debug("leaderboard: game services activated, debug logging on");
        // The answer may come after this menu has gone; it then finds nobody to tell.
        std::weak_ptr<const void> alive = lifeToken();
        // The call only hands over the callback; the routine goes on without waiting for the
        // player's answer.
        services->games().signIn([this, alive](bool success) {
            // The token must be tested before any member is touched; once it has expired, the
            // result is only logged.
            if (alive.expired()) {
                lbLog()->info("Authentication{}", trueFalse(success));
                return;
            }
            ProcessAuthentication(success);
        });
    }
    // Set whatever the outcome, even with no services, so a failed sign-in is not repeated by a
    // later start().
    auth = true;
}

void LeaderBoardCounter::ProcessAuthentication(bool success) {
    if (success) {
        // On failure mleaderBoard stays as it was, so signedIn remains false if it was never
        // filled.
        mleaderBoard = Leaderboard{leaderboardId()};
        auth = true;
    }
    lbLog()->info("Authentication{}", trueFalse(success));
}

void LeaderBoardCounter::SubmitleaderBoardScore() {
    auto* store = eng::current<eng::SettingsStore>();
    const float fame = store ? store->getFloat(keys::kDriverFame, keys::kDriverFameDefault)
                             : keys::kDriverFameDefault;
    // The leaderboard takes whole numbers: a fame of 12.7 is reported as 13. With no store the
    // default fame is used.
    score = eng::math::roundToInt(fame);
    if (auto* services = eng::current<eng::Services>()) {
        std::weak_ptr<const void> alive = lifeToken();
        services->games().reportScore(leaderboardId(), score, [this, alive](bool success) {
            // Nobody is left to tell once the component is gone, so the answer is dropped.
            if (!alive.expired()) leaderBoardCheck(success);
        });
    } else {
        lbLog()->warn("leaderboard: no game services; score not reported");
    }
    // Logged for each request, sent or not; the outcome is logged by leaderBoardCheck().
    lbLog()->info("Submit LB Score");
}

void LeaderBoardCounter::ShowLeaderBoard() {
    if (auto* services = eng::current<eng::Services>()) {
        services->games().showLeaderboard(leaderboardId());
    } else {
        lbLog()->warn("leaderboard: no game services; nothing to show");
    }
}

void LeaderBoardCounter::leaderBoardCheck(bool success) {
    if (success)
        lbLog()->info("leaderboard success{}", trueFalse(true));
    else
        lbLog()->info("leader board success{}", trueFalse(false));
}

}  // namespace game
