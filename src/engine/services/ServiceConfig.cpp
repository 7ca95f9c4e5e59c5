#include "engine/services/ServiceConfig.h"

#include "engine/services/ConfigFile.h"

#include <utility>
#include <vector>

namespace eng {

ServiceConfig ServiceConfig::defaults() {
    ServiceConfig c;
    // Our own house-ad network serves the production units.
    c.productionUnits = {"house/app-open", "house/banner", "house/interstitial", "house/rewarded"};
    // The published test units of the mobile ad network the phone build used.
    c.testUnits = {
        "ca-app-pub-3940256099942544/9257395921", "ca-app-pub-3940256099942544/9214589741",
        "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917"};
    c.testModeEnabled = false;
    // A stored key, not a name players see: the local leaderboard's scores are kept under it,
    // so it stays as the first builds wrote it.
    c.leaderboardId = "highway_rider_best_riders";
    c.developerPage = "https://tarmac-comet.example.org/more-games";
    return c;
}

ServiceConfig ServiceConfig::load(const std::filesystem::path& file) {
    ServiceConfig c = defaults();
    auto object = readConfigObject(file);
    if (!object) return c;
    const std::vector<std::pair<const char*, std::string*>> texts = {
        {"OpenApp_Android", &c.productionUnits.appOpen},
        {"bannerId_android", &c.productionUnits.banner},
        {"interestitialId_android", &c.productionUnits.interstitial},
        {"rewardedVideoId_android", &c.productionUnits.rewarded},
        {"OpenApp_Test", &c.testUnits.appOpen},
        {"bannerId_Test", &c.testUnits.banner},
        {"interestitialId_Test", &c.testUnits.interstitial},
        {"rewardedVideoId_Test", &c.testUnits.rewarded},
        {"leaderboardId", &c.leaderboardId},
        {"developerPage", &c.developerPage},
    };
    for (const auto& [key, value] : object->items()) {
        if (key == "TestModeEnabled") {
            if (value.is_boolean()) {
                c.testModeEnabled = value.get<bool>();
            } else {
                logSkippedKey(file, key, "is not true or false; keeping the default");
            }
            continue;
        }
        bool known = false;
        for (const auto& [name, field] : texts) {
            if (key != name) continue;
            known = true;
            if (value.is_string()) {
                *field = value.get<std::string>();
            } else {
                logSkippedKey(file, key, "is not a text; keeping the default");
            }
        }
        if (!known) logSkippedKey(file, key, "is unknown; ignored");
    }
    return c;
}

}  // namespace eng
