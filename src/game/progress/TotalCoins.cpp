/*
 * Keeps the coin balance in the settings store and mirrors it in a cached number and a label. A
 * change runs through creditStored, which reads the stored balance, adds to it in 64 bits, bounds
 * the sum and writes it back. AddCoins and deductCoins then call UpdateCoins to reload the mirror.
 * Code that calls creditStored directly leaves the cache and the label as they were until the next
 * UpdateCoins.
 */
#include "game/progress/TotalCoins.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"

#include <algorithm>
#include <limits>

namespace game {

eng::Ref<TotalCoins> TotalCoins::staticInstance;
bool TotalCoins::devKeysEnabled = false;
std::function<void(eng::GameObject&, const std::string&)> TotalCoins::setLabelText;

void TotalCoins::bind(eng::Binder<TotalCoins>& b) {
    b.instance("staticInstance", &staticInstance);
    b.value("totalCoins", &TotalCoins::totalCoins);
    b.getter("coinsTxt",
             [](TotalCoins& w) { return w.coinsTxt ? w.coinsTxt->name() : std::string(); });
    b.value("lastShownText", &TotalCoins::lastShownText);
    b.value("devKeysEnabled", &devKeysEnabled);
    b.method("UpdateCoins", &TotalCoins::UpdateCoins);
    b.method("ClearCoins", &TotalCoins::ClearCoins);
}

void TotalCoins::start() {
    staticInstance.reset(this);
    UpdateCoins();
}

void TotalCoins::update() {
    if (!devKeysEnabled) return;
    const auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    if (input->keyDown(eng::ControlInput::keyFromName("G"))) {
        eng::logger("progress")->info("developer key G: +{} coins", kDevCoinGift);
        AddCoins(kDevCoinGift);
    }
    if (input->keyDown(eng::ControlInput::keyFromName("D"))) {
        // The label keeps its old figure until the next refresh, as the shortcut always did.
        eng::logger("progress")->warn("developer key D: erasing every saved value");
        progressStore().deleteAll();
    }
}

void TotalCoins::UpdateCoins() {
    totalCoins = progressStore().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault);
    lastShownText = std::to_string(totalCoins);
    // The cache and the text are already up to date here, so a wallet without a label still holds
    // the right balance.
    if (!coinsTxt) {
        eng::logger("progress")->warn("wallet on '{}' has no coin label", gameObject().name());
        return;
    }
    if (setLabelText) setLabelText(*coinsTxt, lastShownText);
}

void TotalCoins::AddCoins(int coins) {
    creditStored(coins);
    UpdateCoins();
}

void TotalCoins::deductCoins(int coins) {
    // Widened before the minus sign, because negating the smallest int would overflow in 32 bits.
    creditStored(-static_cast<long long>(coins));
    UpdateCoins();
}

int TotalCoins::getCoinCount() const {
    return progressStore().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault);
}

void TotalCoins::ClearCoins() {
    eng::logger("progress")->info("erasing every saved value");
    progressStore().deleteAll();
    // With the key gone, the reload falls back to the default, so the cache and the label go to 0.
    UpdateCoins();
}

int TotalCoins::boundedBalance(long long balance) {
    // A 32-bit balance saturates rather than wrapping round to a huge fortune, and a wallet
    // holds no debt.
    constexpr long long kMax = std::numeric_limits<int>::max();
    // For example, 2147483000 + 1000 is cut to 2147483647, and 300 - 500 = -200 becomes 0.
    return static_cast<int>(std::clamp(balance, 0LL, kMax));
}

void TotalCoins::creditStored(long long coins) {
    auto& store = progressStore();
    // Held as long long so that the sum below cannot wrap before it is bounded.
    const long long before = store.getInt(keys::kTotalCoins, keys::kTotalCoinsDefault);
    store.setInt(keys::kTotalCoins, boundedBalance(before + coins));
}

}  // namespace game
