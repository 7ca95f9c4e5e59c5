#pragma once
// The game services double of tests and scripts: sign-in and score reports succeed or fail as
// set; reported scores are kept in memory.

#include "engine/services/GameServices.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ScriptedGameServices : public GameServices {
  public:
    bool signInSucceeds = true;                   // how sign-in answers
    bool reportSucceeds = true;                   // how score reports answer
    std::optional<std::string> shownLeaderboard;  // the view opened last

    void signIn(std::function<void(bool success)> done) override;
    bool signedIn() const override { return signedIn_; }
    PlayerProfile profile() const override;
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool success)> done) override;
    void showLeaderboard(const std::string& leaderboardId) override {
        shownLeaderboard = leaderboardId;
    }
    std::vector<LeaderboardEntry> leaderboard(const std::string& leaderboardId) const override;

  private:
    bool signedIn_ = false;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
};

}  // namespace eng
