#pragma once
// The run director of the ride scene: creates the selected bike at the start line, drains the
// fuel, spawns traffic, coins, power-ups, dynamite and fuel cans ahead of the bike on named
// timers, keeps the run's figures, raises the low-fuel alert, ends the run on an empty tank and
// hands a finished run over to the ad flow and the end screen.

#include "engine/core/Component.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/BannerConroller.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class GamePlayController : public eng::Component {
  public:
    // Where each run's bike starts along the road.
    static constexpr float kStartZ = -1000.0f;
    // Offset that makes the distance figure 10 at the start line.
    static constexpr float kDistanceOffset = 1104.015f;
    // Hold before the hand-off, scaled seconds.
    static constexpr double kHandOffDelay = 1.5;
    // Time scale after an empty tank.
    static constexpr float kEmptyTankTimeScale = 0.2f;
    // Fuel level below which the alert comes on (and above which it goes off).
    static constexpr float kLowFuel = 10.0f;

    // The names scripts, timers and messages use.
    static void bind(eng::Binder<GamePlayController>& b);

    // Clears the run-ended flag, listens for the crash and starts the fuel drain.
    void onEnable() override;
    // Stops listening for the crash.
    void onDisable() override;
    // Resets the counters and creates the bike at the start line.
    void start() override;
    // Distance, score and speed figures, until the run has ended.
    void update() override;

    // ---- class-wide run figures; kept across scene loads ----
    static std::int32_t collectedCoinsCounts;  // coins touched in this run
    static std::int32_t distanceTravelled;     // distance figure, 10 at the start line
    static std::int32_t overTakes;             // overtakes in this run
    static std::int32_t score;                 // scaled seconds since the scene loaded × 10
    static std::int32_t speed;                 // the bike's speed, rounded
    static bool isGameEnded;                   // the run ended by a crash

    // ---- set in the scene ----
    std::vector<eng::Template> trafficCars;     // vehicle templates; indexes 0..15 are drawn
    std::vector<eng::Template> coinsParent;     // coin groups
    std::vector<eng::Template> powerPickups;    // magnet and instant-nitrous pickups
    std::vector<eng::Template> playerBIKEs;     // bikes, by the selected index
    std::vector<eng::Template> Dynamites;       // dynamite of three strengths
    std::vector<eng::Template> FuelCan;         // the first entry is the fuel can
    eng::Ref<eng::GameObject> gameEndMenu;      // end-of-run screen, inactive during the run
    eng::Ref<eng::GameObject> gameplayBtn;      // on-screen drive controls
    eng::Ref<eng::GameObject> imglowFuel;       // low-fuel warning image
    eng::Ref<BannerConroller> bannerConroller;  // hides the banner before the interstitial
    std::vector<float> trafficPositions;        // lane X positions; the first two face the bike
                                                // in two-way traffic, the last is never used

    // ---- run state ----
    eng::Ref<eng::GameObject> playerObj;  // this run's bike
    bool lowFuelNotification = false;     // the low-fuel alert is on
    int lastRandom = 0;                   // the last traffic template drawn

    // Starts the six run timers (sent as the message "OnGameStart" by the HUD).
    void OnGameStart();
    // One unit of fuel burnt (every second).
    void FuelDecrease();
    // Low-fuel alert and the empty-tank end (every second).
    void FuelAlertManagement();
    // A vehicle ahead of the bike.
    void GenerateTraffic();
    // A power-up ahead of the bike.
    void generatePowerups();
    // Dynamite ahead of the bike.
    void GenerateDynamites();
    // Two fuel cans ahead of the bike.
    void GenerateFuelCans();
    // A group of coins ahead of the bike.
    void generateCoins();
    // The hand-off of a finished run: headset fail panel, or banner, interstitial, end screen.
    void gameEndMenuActive();

  private:
    void onGameEnded();
    // Stops the run's timers, holds, then hands the run over.
    void scheduleHandOff();
    // What runs once the interstitial is over: beep off, game-over cue, time stopped, end screen.
    std::function<void()> afterAdAction();
    // The bike's current Z, or nothing (logged) when the bike is gone.
    bool bikeZ(float& z) const;
    // An instance of a random entry of `templates` other than the last one, or null.
    eng::GameObject* spawnFrom(const std::vector<eng::Template>& templates, const char* what);
    static void place(eng::GameObject& o, const glm::vec3& position);
};

}  // namespace game
