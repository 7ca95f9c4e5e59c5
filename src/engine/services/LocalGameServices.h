#pragma once
// Game services of the offline game: the local player's profile and a local leaderboard of the
// best scores, both kept in the settings store. The leaderboard view is state for the UI to draw.

#include "engine/services/GameServices.h"
#include "engine/services/ServiceClock.h"
#include "engine/storage/SettingsStore.h"

#include <optional>
#include <string>

namespace eng {

class LocalGameServices : public GameServices {
  public:
    // Store key of the player's name, and prefix of the leaderboards' keys.
    static constexpr const char* kNameKey = "services.playerName";
    static constexpr const char* kBoardPrefix = "services.leaderboard.";
    // Rows kept per leaderboard.
    static constexpr std::size_t kRowsKept = 10;
    // How long each request takes, in real seconds.
    static constexpr double kAnswerDelay = 0.1;

    // Keeps its data in `store`; answers through `clock`.
    LocalGameServices(ServiceClock& clock, SettingsStore& store);

    void signIn(std::function<void(bool success)> done) override;
    bool signedIn() const override { return signedIn_; }
    PlayerProfile profile() const override;
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool success)> done) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    std::vector<LeaderboardEntry> leaderboard(const std::string& leaderboardId) const override;

    // The leaderboard whose view is open, or nullopt.
    const std::optional<std::string>& shownLeaderboard() const { return shown_; }
    // Closes the leaderboard view.
    void closeLeaderboard() { shown_.reset(); }

  private:
    ServiceClock& clock_;
    SettingsStore& store_;
    bool signedIn_ = false;
    std::optional<std::string> shown_;
};

}  // namespace eng
