#pragma once
// The bike catalogue: the speed, brake and handling triples [current, next, maximum] of the six
// bikes, kept in the settings store, and the upgrades sold for them. Creating a catalogue object
// writes the starting tables on first start. It keeps no state of its own between calls.
//
// Reads of a damaged stored array throw ArrayFormatError (see ArrayPrefs.h) before anything is
// written, so an upgrade over damaged data is abandoned with the store unchanged.

#include <array>
#include <vector>

namespace game {

class BikeConfiguration {
  public:
    // One stat's starting triple: current, next, maximum.
    using Triple = std::array<float, 3>;
    // One bike's starting stats.
    struct Row {
        Triple speed;
        Triple brake;
        Triple handling;
    };
    // The starting stats of bike index 0..5.
    static constexpr std::array<Row, 6> kDefaultRows = {{
        {{0.3f, 0.4f, 0.5f}, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}},
        {{0.4f, 0.5f, 0.6f}, {0.2f, 0.3f, 0.4f}, {0.3f, 0.4f, 0.5f}},
        {{0.5f, 0.6f, 0.7f}, {0.4f, 0.5f, 0.6f}, {0.5f, 0.6f, 0.7f}},
        {{0.6f, 0.7f, 0.8f}, {0.6f, 0.7f, 0.8f}, {0.5f, 0.6f, 0.7f}},
        {{0.7f, 0.8f, 0.9f}, {0.7f, 0.8f, 0.9f}, {0.7f, 0.8f, 0.9f}},
        // The sixth bike, sold for 6500 coins, is the best of all.
        {{0.8f, 0.9f, 1.0f}, {0.8f, 0.9f, 1.0f}, {0.8f, 0.9f, 1.0f}},
    }};
    // What one upgrade adds to a stat.
    static constexpr float kUpgradeStep = 0.1f;
    // Price of the first upgrade of a stat; each one bought adds as much again.
    static constexpr int kPriceStep = 1000;
    // Upgrades of one stat that still cost money; from this level on they are free.
    static constexpr int kPricedLevels = 7;

    // Reads "startup"; on first start writes the default tables and sets it to 1.
    BikeConfiguration();

    // ---- working copies: the triples handled last (nothing reads them from outside) ----
    std::vector<float> speed;
    std::vector<float> brake;
    std::vector<float> handling;

    // Writes every default table: the stat triples, levels [0, 0, 0] and prices [1000, ...].
    void Initialization();

    // The stored speed triple of a bike; three zeros for an index without a row.
    std::vector<float> GetBikeSpeed(int BikeIndex);
    // The stored brake triple of a bike; three zeros for an index without a row.
    std::vector<float> GetBikeBrake(int BikeIndex);
    // The stored handling triple of a bike; three zeros for an index without a row.
    std::vector<float> GetBikeHandling(int BikeIndex);

    // Buys one speed upgrade; false only when refused for lack of coins or past the maximum.
    bool UpdateBikeSpeed(int bikeIndex);
    // Buys one brake upgrade; false only when refused for lack of coins or past the maximum.
    bool UpdateBikeBrake(int bikeIndex);
    // Buys one handling upgrade; false only when refused for lack of coins or past the maximum.
    bool UpdateBikeHandling(int bikeIndex);

    // The payment step of an upgrade (updateIndex 0 speed, 1 brake, 2 handling): charges the
    // price of the next level through the wallet and records the level and the next price;
    // false, with nothing changed, when the balance is short or no wallet is registered.
    bool calculateAmountAndDeduct(int bikeIndex, int updateIndex);

    // True for an index with a catalogue row (0..5).
    static bool hasRow(int bikeIndex);

  private:
    enum class Stat { Speed = 0, Brake = 1, Handling = 2 };
    std::vector<float> getStat(Stat stat, int bikeIndex);
    bool upgradeStat(Stat stat, int bikeIndex, std::vector<float>& workingCopy);
    void writeRow(int bikeIndex);
    void addMissingSixthRow();
};

}  // namespace game
