#pragma once
// The services' configuration values, read from config.json in the data folder: the ad unit
// identifiers (production and test sets), whether test mode is on, the leaderboard identifier
// and the developer page address. Built-in defaults are the values the game ships with; a file
// that does not parse, or a key of the wrong type or unknown, keeps them and is logged.

#include <filesystem>
#include <string>

namespace eng {

// One set of ad unit identifiers.
struct AdUnits {
    std::string appOpen;
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

struct ServiceConfig {
    // The name of the file in the data folder.
    static constexpr const char* kFileName = "config.json";

    AdUnits productionUnits;  // the units the game ships with
    AdUnits testUnits;        // the network's published test units
    bool testModeEnabled = false;
    std::string leaderboardId;
    std::string developerPage;

    // The values the game ships with.
    static ServiceConfig defaults();
    // The defaults overlaid by what `file` holds and can be read.
    static ServiceConfig load(const std::filesystem::path& file);
    // The units in use: the test set in test mode, else the production set.
    const AdUnits& units() const { return testModeEnabled ? testUnits : productionUnits; }
};

}  // namespace eng
