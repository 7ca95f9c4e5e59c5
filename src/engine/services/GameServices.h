#pragma once
// Game services: the signed-in player, leaderboards and their view. Answers arrive on the game
// thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The player as the game services know them.
struct PlayerProfile {
    std::string id;
    std::string name;
};

// One row of a leaderboard.
struct LeaderboardEntry {
    std::string player;
    std::int64_t score = 0;
};

class GameServices {
  public:
    virtual ~GameServices() = default;
    // Signs the local player in; `done(success)` is called once.
    virtual void signIn(std::function<void(bool success)> done) = 0;
    // Whether a player is signed in.
    virtual bool signedIn() const = 0;
    // The signed-in player (empty id when nobody is).
    virtual PlayerProfile profile() const = 0;
    // Reports a score to a leaderboard; `done(success)` is called once.
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score,
                             std::function<void(bool success)> done) = 0;
    // Opens the view of a leaderboard.
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    // The rows of a leaderboard, best first.
    virtual std::vector<LeaderboardEntry> leaderboard(const std::string& leaderboardId) const = 0;
};

}  // namespace eng
