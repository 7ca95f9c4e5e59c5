/*
 * Keeps each leaderboard as one text value in the settings store. Reporting a score parses that
 * text, adds the row, sorts, trims and writes the whole board back; reading parses it afresh, so
 * there is no cached copy to keep in step. Scores are accepted only after signIn has been
 * answered, while profiles and boards can be read before that.
 */
#include "engine/services/LocalGameServices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

// Rows are stored as "name\tscore" lines, best first.
std::vector<LeaderboardEntry> parseRows(const std::string& text) {
    std::vector<LeaderboardEntry> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The last tab splits the row, so a name may hold tabs itself: "A\tB\t50" gives the name
        // "A\tB" and the score 50.
        const auto tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        // std::stoll throws when the text does not start with a number or the number is too large
        // for the type.
        try {
            rows.push_back({line.substr(0, tab), std::stoll(line.substr(tab + 1))});
        } catch (const std::exception&) {
            // a damaged row is dropped; the others stay
        }
    }
    return rows;
}

std::string printRows(const std::vector<LeaderboardEntry>& rows) {
    std::string out;
    for (const auto& r : rows)
        out += r.player + "\t" + std::to_string(r.score) + "\n";
    return out;
}

}  // namespace

LocalGameServices::LocalGameServices(ServiceClock& clock, SettingsStore& store)
    : clock_(clock), store_(store) {}

void LocalGameServices::signIn(std::function<void(bool success)> done) {
    clock_.after(kAnswerDelay, [this, done = std::move(done)] {
        signedIn_ = true;
        logger("services")->info("game services: signed in as '{}'", profile().name);
        if (done) done(true);
    });
}

PlayerProfile LocalGameServices::profile() const {
    const char* user = std::getenv("USER");
    std::string fallback = (user && *user) ? user : "Rider";
    // The fallback is not stored here. The id is built from the name, so a changed name also means
    // a changed id.
    std::string name = store_.getString(kNameKey, fallback);
    return {"local:" + name, name};
}

void LocalGameServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                    std::function<void(bool success)> done) {
    clock_.after(kAnswerDelay, [this, leaderboardId, score, done = std::move(done)] {
        // Checked when the delay ends, so a sign-in that completes after the call but before this
        // point still counts.
        if (!signedIn_) {
            logger("services")->info("game services: score not reported, nobody signed in");
            if (done) done(false);
            return;
        }
        auto rows = leaderboard(leaderboardId);
        // The same score of the same player again (a second report of an unchanged best) is
        // one row, not a table filled with copies.
        const std::string name = profile().name;
        // Both name and score must match; a player's different scores each keep a row of their
        // own.
        const bool known = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
            return r.player == name && r.score == score;
        });
        if (!known) rows.push_back({name, score});
        // The new row sits last before the sort, and a stable sort keeps it below older rows with
        // the same score.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        // On a full board, a score that only equals the tenth lands eleventh and is cut, yet the
        // report still succeeds.
        if (rows.size() > kRowsKept) rows.resize(kRowsKept);
        store_.setString(kBoardPrefix + leaderboardId, printRows(rows));
        if (done) done(true);
    });
}

void LocalGameServices::showLeaderboard(const std::string& leaderboardId) {
    // Opening another board replaces the one shown; being signed in is not required.
    shown_ = leaderboardId;
}

std::vector<LeaderboardEntry> LocalGameServices::leaderboard(
    const std::string& leaderboardId) const {
    // Rows come back in stored order; the sorting was done when they were written.
    return parseRows(store_.getString(kBoardPrefix + leaderboardId));
}

}  // namespace eng
