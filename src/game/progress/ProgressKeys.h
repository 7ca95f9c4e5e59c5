#pragma once
// Every key the game keeps in the settings store, with the value a reader gets when it is
// missing. Keys are case-sensitive and are part of the saved format: never rename one.

#include <string>
#include <string_view>

namespace game::keys {

// Number of bikes in the garage (indices 0..5); the catalogue has a row for each.
inline constexpr int kBikeCount = 6;
// Number of elements of every stored array (stat triples, levels, prices).
inline constexpr int kTripleSize = 3;

// Coin balance (int).
inline constexpr std::string_view kTotalCoins = "TotalCoins";
inline constexpr int kTotalCoinsDefault = 0;
// Best run score (int).
inline constexpr std::string_view kBestScore = "BestScore";
inline constexpr int kBestScoreDefault = 0;
// Magnet powers bought, 0..4 (int).
inline constexpr std::string_view kMagnetCount = "MagnetCount";
inline constexpr int kMagnetCountDefault = 0;
// Nitrous units bought, 0..100 (int).
inline constexpr std::string_view kNitrousCount = "NitrousCount";
inline constexpr int kNitrousCountDefault = 0;
// Default of the "isBIKEnPurchased" keys: not owned.
inline constexpr int kBikePurchasedDefault = 0;
// First-start flag of the bike catalogue: 0 until its defaults are written, then 1 (int).
inline constexpr std::string_view kStartup = "startup";
inline constexpr int kStartupDefault = 0;
// Headset mode; only the exact value 1 means on (int).
inline constexpr std::string_view kVr = "VR";
inline constexpr int kVrDefault = 0;
// Steering scheme: 1 tilt / head yaw, 2 on-screen drive buttons (int).
inline constexpr std::string_view kControlType = "ControlType";
// What the ride's HUD and bike read when the steering scheme was never chosen.
inline constexpr int kControlTypeRideDefault = 2;
// What the headset configuration reads when the steering scheme was never chosen.
inline constexpr int kControlTypeHeadsetDefault = 0;
// 1 sound on, 0 off (int).
inline constexpr std::string_view kSound = "sound";
inline constexpr int kSoundDefault = 1;
// Stored consent outcome: 1 obtained, 3 form failed, 4 not required (int).
inline constexpr std::string_view kConsent = "consent";
inline constexpr int kConsentDefault = 0;
// How finely the world is drawn, as a share of the window's resolution: 0.5, 0.75 or 1
// (float). When it was never chosen the platform picks (1 on the desktop, which is this
// default; the browser draws a phone's dense canvas at less).
inline constexpr std::string_view kRenderScale = "RenderScale";
inline constexpr float kRenderScaleDefault = 1.0f;
// Value reported to the leaderboard (float).
inline constexpr std::string_view kDriverFame = "DriverFame";
inline constexpr float kDriverFameDefault = 0.0f;
// "number", the running number of screenshot file names, is the app's own key (it takes the
// screenshots): engine/app/App.h, App::kScreenshotNumberKey.

// "isBIKE" + index + "Purchased": 1 when bike 1..5 is owned (bike 0 always is and has no key).
inline std::string bikePurchasedKey(int bikeIndex) {
    return "isBIKE" + std::to_string(bikeIndex) + "Purchased";
}
// "BikeSpeed" + (index + 1): speed triple [current, next, maximum] of a bike (float array).
inline std::string bikeSpeedKey(int bikeIndex) {
    return "BikeSpeed" + std::to_string(bikeIndex + 1);
}
// "BikeBrake" + (index + 1): brake triple of a bike (float array).
inline std::string bikeBrakeKey(int bikeIndex) {
    return "BikeBrake" + std::to_string(bikeIndex + 1);
}
// "BikeHandling" + (index + 1): handling triple of a bike (float array).
inline std::string bikeHandlingKey(int bikeIndex) {
    return "BikeHandling" + std::to_string(bikeIndex + 1);
}
// "bikeupdate" + index: upgrades bought [speed, brake, handling] of a bike (int array).
inline std::string bikeUpdateKey(int bikeIndex) {
    return "bikeupdate" + std::to_string(bikeIndex);
}
// "bikeupdateprice" + index: price of the next upgrade [speed, brake, handling] (int array).
inline std::string bikeUpdatePriceKey(int bikeIndex) {
    return "bikeupdateprice" + std::to_string(bikeIndex);
}

}  // namespace game::keys
