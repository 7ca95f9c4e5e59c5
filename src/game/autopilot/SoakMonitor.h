#pragma once
// Watches whole sessions for the soak runs: after every frame it checks the rules a long
// session must keep, and it plays the viewer of the scripted ad network (closing each ad shown,
// or watching it to the end, after a random while). Broken rules are counted and reported one
// line each on the diagnostic log:
//   - the balance ("TotalCoins") is never negative, and the best score ("BestScore") never falls;
//   - the end screen of a run credits exactly the tally's total, once, and nothing changes the
//     balance while it stays up;
//   - every run that ends is handed over to its end screen (the ad flow answers), at most once.
//     The player may pause during the hand-over: the pause stops the game's clock, and with it
//     the hand-over, until the player resumes, so the deadline counts only unpaused time.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace eng {
class FrameHost;
class SettingsStore;
class Services;
}  // namespace eng

namespace game {

class SoakMonitor {
  public:
    // Real seconds a finished run may take to reach its end screen (ads and their time-outs),
    // not counting the time the game stays paused.
    static constexpr double kHandOffLimit = 60.0;

    // `seed` drives the viewer's choices; `record` writes a command to the replay (if any).
    SoakMonitor(std::uint64_t seed, std::function<void(std::string_view)> record);

    // After each frame.
    void check(eng::FrameHost& host, eng::SettingsStore& store, eng::Services& services);

    // What was watched.
    std::uint64_t frames = 0;
    double gameSeconds = 0;
    int runs = 0;            // rides started
    int runsEnded = 0;       // rides that ended (crash or empty tank)
    int endScreens = 0;      // end screens shown
    long coinsCredited = 0;  // by end screens
    int adsFinished = 0;     // scripted ads closed or watched by the viewer
    int violations = 0;
    std::string lastViolation;

  private:
    void violation(const std::string& what);
    void watchAds(eng::FrameHost& host, eng::Services& services);
    // Whether the ride is paused (the HUD's pause, from the press until "Resume").
    static bool paused();

    std::mt19937_64 random_;
    std::function<void(std::string_view)> record_;
    bool started_ = false;
    int balance_ = 0;
    int best_ = 0;
    const void* run_ = nullptr;  // the run director of the ride being watched
    bool runEnded_ = false;
    double handOffWaited_ = 0;  // real seconds, unpaused, since the run ended
    bool handOffReported_ = false;
    int endScreensThisRun_ = 0;
    bool endScreenUp_ = false;
    double adCloseAt_ = -1;
    double lastSceneTime_ = 0;
};

}  // namespace game
