#include "game/progress/BikeConfiguration.h"

#include "engine/core/Log.h"
#include "game/progress/ArrayPrefs.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/TotalCoins.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <string>

namespace game {

namespace {

static_assert(BikeConfiguration::kDefaultRows.size() == keys::kBikeCount);

std::string statKey(int stat, int bikeIndex) {
    switch (stat) {
        case 0:
            return keys::bikeSpeedKey(bikeIndex);
        case 1:
            return keys::bikeBrakeKey(bikeIndex);
        default:
            return keys::bikeHandlingKey(bikeIndex);
    }
}

// Arrays of the catalogue have three elements; fewer can only come from outside damage.
void requireTriple(const std::string& key, std::size_t size) {
    if (size >= keys::kTripleSize) return;
    const std::string what = "it holds " + std::to_string(size) + " elements, 3 needed";
    eng::logger("progress")->error("stored array '{}' is damaged: {}", key, what);
    throw ArrayFormatError(key, what);
}

std::vector<float> toVector(const BikeConfiguration::Triple& t) {
    return {t.begin(), t.end()};
}

const std::vector<int> kStartLevels = {0, 0, 0};
const std::vector<int> kStartPrices = {BikeConfiguration::kPriceStep, BikeConfiguration::kPriceStep,
                                       BikeConfiguration::kPriceStep};

}  // namespace

BikeConfiguration::BikeConfiguration() {
    auto& store = progressStore();
    if (store.getInt(keys::kStartup, keys::kStartupDefault) == 0) {
        eng::logger("progress")->info("first start: writing the bike catalogue");
        // The tables and the flag land together, so a run killed halfway writes them anew.
        store.transaction([&] {
            Initialization();
            store.setInt(keys::kStartup, 1);
        });
    } else {
        addMissingSixthRow();
    }
}

bool BikeConfiguration::hasRow(int bikeIndex) {
    return bikeIndex >= 0 && bikeIndex < keys::kBikeCount;
}

void BikeConfiguration::writeRow(int bikeIndex) {
    const Row& row = kDefaultRows[static_cast<std::size_t>(bikeIndex)];
    speed = toVector(row.speed);
    brake = toVector(row.brake);
    handling = toVector(row.handling);
    ArrayPrefs::SetFloatArray(keys::bikeSpeedKey(bikeIndex), speed);
    ArrayPrefs::SetFloatArray(keys::bikeBrakeKey(bikeIndex), brake);
    ArrayPrefs::SetFloatArray(keys::bikeHandlingKey(bikeIndex), handling);
    ArrayPrefs::SetIntArray(keys::bikeUpdateKey(bikeIndex), kStartLevels);
    ArrayPrefs::SetIntArray(keys::bikeUpdatePriceKey(bikeIndex), kStartPrices);
}

void BikeConfiguration::Initialization() {
    for (int i = 0; i < keys::kBikeCount; ++i)
        writeRow(i);
}

void BikeConfiguration::addMissingSixthRow() {
    // Progress saved before the sixth bike had a row has "startup" = 1 but no keys for it; give
    // it its starting row once, leaving everything else as the player left it.
    constexpr int kSixth = 5;
    if (progressStore().hasKey(keys::bikeSpeedKey(kSixth))) return;
    eng::logger("progress")->info("adding the sixth bike's row to saved progress");
    writeRow(kSixth);
}

std::vector<float> BikeConfiguration::getStat(Stat stat, int bikeIndex) {
    if (!hasRow(bikeIndex)) return {0.0f, 0.0f, 0.0f};
    return ArrayPrefs::GetFloatArray(statKey(static_cast<int>(stat), bikeIndex));
}

std::vector<float> BikeConfiguration::GetBikeSpeed(int BikeIndex) {
    return getStat(Stat::Speed, BikeIndex);
}
std::vector<float> BikeConfiguration::GetBikeBrake(int BikeIndex) {
    return getStat(Stat::Brake, BikeIndex);
}
std::vector<float> BikeConfiguration::GetBikeHandling(int BikeIndex) {
    return getStat(Stat::Handling, BikeIndex);
}

bool BikeConfiguration::UpdateBikeSpeed(int bikeIndex) {
    return upgradeStat(Stat::Speed, bikeIndex, speed);
}
bool BikeConfiguration::UpdateBikeBrake(int bikeIndex) {
    return upgradeStat(Stat::Brake, bikeIndex, brake);
}
bool BikeConfiguration::UpdateBikeHandling(int bikeIndex) {
    return upgradeStat(Stat::Handling, bikeIndex, handling);
}

bool BikeConfiguration::upgradeStat(Stat stat, int bikeIndex, std::vector<float>& workingCopy) {
    if (!hasRow(bikeIndex)) return true;
    const std::string key = statKey(static_cast<int>(stat), bikeIndex);
    std::vector<float> t = ArrayPrefs::GetFloatArray(key);
    requireTriple(key, t.size());
    workingCopy = t;
    if (t[0] >= t[2]) return true;  // already at the maximum

    const bool nextBelowMaximum = t[1] < t[2];
    t[0] += kUpgradeStep;
    if (nextBelowMaximum) t[1] += kUpgradeStep;
    // Two decimals, halves to even (the default rounding mode), so 0.3 + 0.1 stays 0.4.
    t[0] = std::nearbyint(t[0] * 100.0f) / 100.0f;
    workingCopy = t;
    if (t[0] > t[2]) return false;

    // The payment and the raised stat reach the file together: a run killed in between must not
    // keep the coins spent without the upgrade.
    bool paid = false;
    progressStore().transaction([&] {
        paid = calculateAmountAndDeduct(bikeIndex, static_cast<int>(stat));
        if (paid) ArrayPrefs::SetFloatArray(key, t);
    });
    return paid;
}

bool BikeConfiguration::calculateAmountAndDeduct(int bikeIndex, int updateIndex) {
    assert(hasRow(bikeIndex) && updateIndex >= 0 && updateIndex < keys::kTripleSize);
    if (!hasRow(bikeIndex) || updateIndex < 0 || updateIndex >= keys::kTripleSize) {
        eng::logger("progress")
            ->error("no upgrade {} of bike {} to pay for", updateIndex, bikeIndex);
        return false;
    }
    const std::string levelsKey = keys::bikeUpdateKey(bikeIndex);
    const std::string pricesKey = keys::bikeUpdatePriceKey(bikeIndex);
    // Both arrays are read before anything is written, so damage to either abandons the payment
    // with the store as it was.
    std::vector<int> levels = ArrayPrefs::GetIntArray(levelsKey);
    requireTriple(levelsKey, levels.size());
    std::vector<int> prices = ArrayPrefs::GetIntArray(pricesKey);
    requireTriple(pricesKey, prices.size());

    const auto u = static_cast<std::size_t>(updateIndex);
    const int level = levels[u];
    const int cost = (level >= 0 && level < kPricedLevels) ? kPriceStep * (level + 1) : 0;

    TotalCoins* wallet = TotalCoins::staticInstance.get();
    if (!wallet) {
        eng::logger("progress")
            ->error("no wallet on this screen; upgrade of bike {} refused", bikeIndex);
        return false;
    }
    if (wallet->getCoinCount() < cost) return false;

    // Level, balance and next price are one purchase: all of them reach the file or none.
    progressStore().transaction([&] {
        levels[u] = level < std::numeric_limits<int>::max() ? level + 1 : level;
        ArrayPrefs::SetIntArray(levelsKey, levels);
        wallet->deductCoins(cost);
        prices[u] = cost + kPriceStep;
        ArrayPrefs::SetIntArray(pricesKey, prices);
    });
    return true;
}

}  // namespace game
