#pragma once
// The online leaderboard: signs the player in to the game services once per program run (when
// the menu scene, build index 1, starts), reports the rider's fame (the best score, stored as
// "DriverFame") and opens the leaderboard's view. Reporting and opening are for buttons.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class LeaderBoardCounter : public eng::Component {
  public:
    // The scene whose start signs the player in.
    static constexpr int kSignInSceneIndex = 1;

    // The names scripts use.
    static void bind(eng::Binder<LeaderBoardCounter>& b);

    // Sign-in has been started in this program run; never cleared.
    static bool auth;

    // The leaderboard made after a successful sign-in: it carries the leaderboard's identifier.
    struct Leaderboard {
        std::string id;
    };
    std::optional<Leaderboard> mleaderBoard;  // set once signed in
    std::int32_t score = 0;                   // the last score reported

    // Starts the sign-in in the menu scene, once per program run.
    void start() override;

    // Reports the stored fame, rounded to a whole number, to the leaderboard.
    void SubmitleaderBoardScore();
    // Opens the game services' view of the leaderboard.
    void ShowLeaderBoard();
    // The answer of the sign-in.
    void ProcessAuthentication(bool success);
    // The answer of a score report.
    void leaderBoardCheck(bool success);

    // The leaderboard identifier of the game's configuration.
    static std::string leaderboardId();

  private:
    eng::Routine InitLeaderboard();
};

}  // namespace game
