/*
 * Directs one ride from creating the bike to opening the end screen. start() places the chosen
 * bike, and OnGameStart() begins the timed spawners, which put objects ahead of the bike's current
 * z. A crash or an empty tank cancels the timers, schedules gameEndMenuActive and disables the
 * component. That hand-off goes either to the headset set-up or through the banner controller and
 * an ad to the action that stops time and shows the end screen. The ride's figures are static, so
 * they outlive this object.
 */
#include "game/ride/GamePlayController.h"
#include "game/ride/RideSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/audio/SoundController.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/UIControl.h"
#include "game/menus/levelSelection.h"
#include "game/progress/HeadsetMode.h"
#include "game/ride/coinControl.h"
#include "game/ride/playerBIKEControl.h"
#include "game/vr/vrConfig.h"

#include <algorithm>
#include <string>

namespace game {

// start() zeroes overTakes and collectedCoinsCounts and onEnable() clears isGameEnded. Distance,
// score and speed keep the previous ride's figures until update() overwrites them.
std::int32_t GamePlayController::collectedCoinsCounts = 0;
std::int32_t GamePlayController::distanceTravelled = 0;
std::int32_t GamePlayController::overTakes = 0;
std::int32_t GamePlayController::score = 0;
std::int32_t GamePlayController::speed = 0;
bool GamePlayController::isGameEnded = false;

using ride::nameOf;
using ride::rideLog;
using ride::settingInt;

void GamePlayController::bind(eng::Binder<GamePlayController>& b) {
    b.value("collectedCoinsCounts", &collectedCoinsCounts);
    b.value("distanceTravelled", &distanceTravelled);
    b.value("overTakes", &overTakes);
    b.value("score", &score);
    b.value("speed", &speed);
    b.value("isGameEnded", &isGameEnded);
    b.value("trafficPositions", &GamePlayController::trafficPositions);
    b.value("lowFuelNotification", &GamePlayController::lowFuelNotification);
    b.value("lastRandom", &GamePlayController::lastRandom);
    b.getter("gameEndMenu", [](GamePlayController& g) { return nameOf(g.gameEndMenu); });
    b.getter("gameplayBtn", [](GamePlayController& g) { return nameOf(g.gameplayBtn); });
    b.getter("imglowFuel", [](GamePlayController& g) { return nameOf(g.imglowFuel); });
    b.getter("playerObj", [](GamePlayController& g) { return nameOf(g.playerObj); });
    b.getter("trafficCars", [](GamePlayController& g) { return g.trafficCars.size(); });
    b.getter("playerBIKEs", [](GamePlayController& g) { return g.playerBIKEs.size(); });
    b.method("OnGameStart", &GamePlayController::OnGameStart);
    b.method("FuelDecrease", &GamePlayController::FuelDecrease);
    b.method("FuelAlertManagement", &GamePlayController::FuelAlertManagement);
    b.method("GenerateTraffic", &GamePlayController::GenerateTraffic);
    b.method("generatePowerups", &GamePlayController::generatePowerups);
    b.method("GenerateDynamites", &GamePlayController::GenerateDynamites);
    b.method("GenerateFuelCans", &GamePlayController::GenerateFuelCans);
    b.method("generateCoins", &GamePlayController::generateCoins);
    b.method("gameEndMenuActive", &GamePlayController::gameEndMenuActive);
}

// Fuel starts to drain from here, before OnGameStart() is called. The magnet flag is static, so it
// is switched off to keep it from carrying over from an earlier ride.
void GamePlayController::onEnable() {
    isGameEnded = false;
    playerBIKEControl::gameEnded.subscribe(this, [this] { onGameEnded(); });
    coinControl::isONMagetPower = false;
    schedule("FuelDecrease", 2, 1);
}

void GamePlayController::onDisable() {
    // The event is static and its callback holds a bare pointer to this object, so it must be
    // removed under the same key that subscribed it.
    playerBIKEControl::gameEnded.unsubscribe(this);
}

void GamePlayController::start() {
    overTakes = 0;
    // The end of an earlier ride leaves time slowed or stopped, so the normal rate is restored
    // here.
    host().setTimeScale(1);
    collectedCoinsCounts = 0;

    const int index = BIKESelection::BIKEIndex;
    // The range is tested before the template is looked up. On failure playerObj stays unset, and
    // each spawner then gives up in bikeZ().
    if (index < 0 || index >= static_cast<int>(playerBIKEs.size()) || !playerBIKEs[index]) {
        rideLog()->error("run start: no bike template for index {} ({} in the scene)", index,
                         playerBIKEs.size());
        return;
    }
    auto& bike = host().instantiate(playerBIKEs[static_cast<std::size_t>(index)]);
    playerObj = &bike;
    // Only x and z are set; the height stays the one the template came with.
    place(bike, {0.0f, bike.transform().position().y, kStartZ});
    if (auto* hud = UIControl::Static.get()) {
        hud->playerRigidBody = bike.getComponent<eng::Rigidbody>();
    } else {
        rideLog()->error("run start: no HUD to hand the bike's body to");
    }
}

// Moves an object through its body when that body is already in a physics world, and through its
// transform otherwise, so the spawners can treat templates with and without a body alike.
void GamePlayController::place(eng::GameObject& o, const glm::vec3& position) {
    if (auto* body = o.getComponent<eng::Rigidbody>(); body && body->world()) {
        body->setPosition(position);
    } else {
        o.transform().setPosition(position);
    }
}

void GamePlayController::update() {
    if (isGameEnded) return;
    // Ten units of z make one unit of distance: a sum of 1234 gives 123.4, shown as 123.
    distanceTravelled =
        eng::math::roundToInt((playerBIKEControl::thisPosition.z + kDistanceOffset) / 10.0f);
    // The score depends on scene time alone, not on coins or distance: a time of 12.34 gives 123.
    score = eng::math::roundToInt(static_cast<float>(host().clock().sceneTime) * 10.0f);
    speed = eng::math::roundToInt(playerBIKEControl::CurrentBikeSpeed);
}

// Besides the spawners this starts the fuel check, so an empty tank cannot end the run before this
// call, although FuelDecrease may already be running.
void GamePlayController::OnGameStart() {
    schedule("GenerateTraffic", 1, 3);
    schedule("generatePowerups", 8, 20);
    schedule("GenerateDynamites", 35, 60);
    schedule("GenerateFuelCans", 45, 90);
    schedule("FuelAlertManagement", 1, 1);
    schedule("generateCoins", 4, 6);
}

void GamePlayController::FuelDecrease() {
    // There is no floor at zero, which is why the empty-tank test uses "at or below" rather than
    // equality.
    playerBIKEControl::bikeFuel -= 1.0f;
}

void GamePlayController::FuelAlertManagement() {
    const float fuel = playerBIKEControl::bikeFuel;
    auto* sound = SoundController::Static.get();
    // The flag works as a latch: the beep and the image start once per low spell, not on each
    // call. Fuel exactly at kLowFuel changes nothing in either direction.
    if (!lowFuelNotification && fuel < kLowFuel && !isGameEnded) {
        lowFuelNotification = true;
        if (sound) sound->playLowFuelBeep();
        if (auto* image = imglowFuel.get()) image->setActive(true);
    }
    if (lowFuelNotification && fuel > kLowFuel && !isGameEnded) {
        lowFuelNotification = false;
        if (sound) sound->StopLowFuelBeep();
        if (auto* image = imglowFuel.get()) image->setActive(false);
    }
    if (fuel <= 0.0f) {
        // The empty tank ends the run here, without the crash event: the bike rides on slowly
        // until the end screen stops time.
        rideLog()->info("run over: the tank is empty");
        // Must come before the hand-off is scheduled, or it would cancel that too. It also stops
        // this check from repeating and scheduling a second hand-off.
        cancelScheduled();
        if (auto* controls = gameplayBtn.get()) controls->setActive(false);
        host().setTimeScale(kEmptyTankTimeScale);
        schedule("gameEndMenuActive", kHandOffDelay);
        // Disabling drops the crash subscription through onDisable(), so a crash during the slow
        // ride does not start a second ending.
        setEnabled(false);
    }
    if (isGameEnded) {
        if (auto* image = imglowFuel.get()) image->setActive(false);
        if (sound) sound->StopLowFuelBeep();
    }
}

// Ends the run in the same order as the empty tank, cancel first and then schedule, but leaves the
// time scale and the on-screen controls alone.
void GamePlayController::onGameEnded() {
    rideLog()->info("run over: the bike crashed");
    cancelScheduled();
    schedule("gameEndMenuActive", kHandOffDelay);
    setEnabled(false);
}

// Builds the closing step, which may run long after this call, once an ad is over. It captures a
// Ref instead of a bare pointer, so a director destroyed in the meantime is noticed and the step
// ends with a log line.
std::function<void()> GamePlayController::afterAdAction() {
    eng::Ref<GamePlayController> self(this);
    return [self] {
        auto* director = self.get();
        if (!director) {
            rideLog()->warn("end screen: the run director is gone");
            return;
        }
        if (auto* sound = SoundController::Static.get()) {
            // A low-fuel beep can still be sounding when the run ends, since the empty-tank branch
            // does not stop it.
            if (auto* beep = sound->lowFuelbeepAS.get()) beep->stop();
            sound->swithAudioSources(sound->gameOver);
        }
        director->host().setTimeScale(0);
        if (auto* menu = director->gameEndMenu.get()) {
            menu->setActive(true);
        } else {
            rideLog()->error("end screen: the scene gives no end-of-run screen");
        }
    };
}

void GamePlayController::gameEndMenuActive() {
    auto action = afterAdAction();
    // Headset mode leaves the whole ending to vrLevelFail(): the closing action is not used and no
    // ad is requested.
    if (headsetModeOn()) {
        if (auto* vr = host().findObjectOfType<vrConfig>()) {
            vr->vrLevelFail();
        } else {
            rideLog()->error("hand-off: headset mode without a headset set-up in the scene");
        }
        return;
    }
    auto* banner = bannerConroller.get();
    if (!banner) {
        rideLog()->error("hand-off: no banner controller; the end screen cannot follow");
        return;
    }
    // The action is captured by value because the routine can outlive this call. The ad manager is
    // looked up when the callback runs, so one that has gone by then leads straight to the end
    // screen.
    auto callback = [action] {
        if (auto* ads = AdsManagerAdmob::Instance.get()) {
            ads->ShowInterstitial(action);
        } else {
            rideLog()->warn("hand-off: no ad manager; showing the end screen without an ad");
            action();
        }
    };
    // The routine runs on the banner controller, whose state it reads, so it ends with it.
    banner->startRoutine(banner->HideAdsAsync(callback, false));
}

// Sets z only when it returns true. Spawners call it before creating anything, so a missing bike
// leaves no unplaced object in the scene.
bool GamePlayController::bikeZ(float& z) const {
    if (auto* bike = playerObj.get()) {
        z = bike->transform().position().z;
        return true;
    }
    rideLog()->error("spawn: the run has no bike");
    return false;
}

eng::GameObject* GamePlayController::spawnFrom(const std::vector<eng::Template>& templates,
                                               const char* what) {
    if (templates.empty()) {
        rideLog()->error("spawn: the scene gives no {} templates", what);
        return nullptr;
    }
    // The upper bound is the size less 2, held at 0 for a single template: five templates give a
    // bound of 3.
    const int last = std::max(0, static_cast<int>(templates.size()) - 2);
    const auto& tmpl = templates[static_cast<std::size_t>(host().random().range(0, last))];
    if (!tmpl) {
        rideLog()->error("spawn: an empty {} template", what);
        return nullptr;
    }
    return &host().instantiate(tmpl);
}

void GamePlayController::GenerateTraffic() {
    float z = 0;
    if (!bikeZ(z)) return;
    int i = host().random().range(0, 15);
    // One redraw makes the same vehicle twice in a row less likely, but the second draw can still
    // repeat it.
    if (i == lastRandom) i = host().random().range(0, 15);
    lastRandom = i;
    // The size is checked first, so the index is valid by the time the template itself is tested.
    if (i >= static_cast<int>(trafficCars.size()) || !trafficCars[static_cast<std::size_t>(i)] ||
        trafficPositions.empty()) {
        rideLog()->error("spawn: traffic needs 16 vehicle templates and lane positions");
        return;
    }
    auto& car = host().instantiate(trafficCars[static_cast<std::size_t>(i)]);
    const int lanes = static_cast<int>(trafficPositions.size());
    const float x = trafficPositions[static_cast<std::size_t>(
        host().random().range(0, std::max(0, lanes - 2)))];
    // Exact float comparison works here because x is a copy of an element of the same list, with
    // no arithmetic in between. The length test protects the read of the second lane.
    const bool facing = x == trafficPositions[0] || (lanes > 1 && x == trafficPositions[1]);
    if (facing) {
        // Vehicles in the first two lanes turn half round when trafficMode is not 0; otherwise
        // they keep the template's heading.
        car.transform().rotate({0.0f, levelSelection::trafficMode != 0 ? 180.0f : 0.0f, 0.0f});
    }
    const int m = host().random().range(18, 19);
    // The gap to the bike is 480 for m = 18 and 490 for m = 19.
    place(car, {x, 0.0f, z + 300.0f + 10.0f * static_cast<float>(m)});
}

void GamePlayController::generatePowerups() {
    float z = 0;
    if (!bikeZ(z)) return;
    auto* pickup = spawnFrom(powerPickups, "power-up");
    if (!pickup) return;
    const int a = host().random().range(-10, 9);
    const int m = host().random().range(1, 9);
    // With m = 3 the pickup lies 400 + 30 = 430 ahead of the bike, and a shifts it sideways from
    // the middle of the road.
    place(*pickup, {static_cast<float>(a), 5.0f, z + 400.0f + 10.0f * static_cast<float>(m)});
}

void GamePlayController::GenerateDynamites() {
    float z = 0;
    if (!bikeZ(z)) return;
    auto* dynamite = spawnFrom(Dynamites, "dynamite");
    // An empty list or template was already logged in spawnFrom(), so this turn is simply skipped.
    if (!dynamite) return;
    const int a = host().random().range(-10, 9);
    const int m = host().random().range(1, 9);
    place(*dynamite, {static_cast<float>(a), 1.0f, z + 400.0f + 10.0f * static_cast<float>(m)});
}

void GamePlayController::GenerateFuelCans() {
    float z = 0;
    if (!bikeZ(z)) return;
    if (FuelCan.empty() || !FuelCan[0]) {
        rideLog()->error("spawn: the scene gives no fuel can template");
        return;
    }
    // Each can draws its own numbers, yet the two stretches do not overlap: the first can is at
    // most 490 ahead and the second at least 510.
    for (float ahead : {400.0f, 500.0f}) {
        auto& can = host().instantiate(FuelCan[0]);
        const int a = host().random().range(-10, 9);
        const int m = host().random().range(1, 9);
        place(can, {static_cast<float>(a), 1.0f, z + ahead + 10.0f * static_cast<float>(m)});
    }
}

void GamePlayController::generateCoins() {
    float z = 0;
    if (!bikeZ(z)) return;
    auto* coins = spawnFrom(coinsParent, "coin");
    if (!coins) return;
    const int a = host().random().range(-8, 5);
    // Coins have no random part in z. At 250 ahead they appear nearer the bike than the traffic
    // and the other pickups.
    place(*coins, {static_cast<float>(a), 3.0f, z + 250.0f});
}

}  // namespace game
