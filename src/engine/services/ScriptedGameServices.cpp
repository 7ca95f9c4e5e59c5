/*
 * Answers sign-ins and score reports inside the call and keeps the accepted scores in one list per
 * leaderboard, highest first.
 */
#include "engine/services/ScriptedGameServices.h"

#include <algorithm>

namespace eng {

void ScriptedGameServices::signIn(std::function<void(bool success)> done) {
    // A failing sign-in also signs out a player who was signed in before.
    signedIn_ = signInSucceeds;
    if (done) done(signInSucceeds);
}

PlayerProfile ScriptedGameServices::profile() const {
    if (!signedIn_) return {};
    return {"scripted:1", "Test Rider"};
}

void ScriptedGameServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                       std::function<void(bool success)> done) {
    if (reportSucceeds) {
        auto& rows = boards_[leaderboardId];
        rows.push_back({profile().name, score});
        // Reports are added, not merged by player, and equal scores stay in the order reported:
        // 50, 80, 50 becomes 80, the first 50, the second 50.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
    }
    if (done) done(reportSucceeds);
}

std::vector<LeaderboardEntry> ScriptedGameServices::leaderboard(
    const std::string& leaderboardId) const {
    auto it = boards_.find(leaderboardId);
    return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

}  // namespace eng
