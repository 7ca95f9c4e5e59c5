#pragma once
// The coin wallet of the menu screens. The store's "TotalCoins" is the balance; this component
// keeps a cached copy for the garage's affordability check and shows it on its label. Every
// screen that spends or credits coins has one, and the spending code reaches it through
// `staticInstance`.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace game {

class TotalCoins : public eng::Component {
  public:
    // Coins the G developer key adds.
    static constexpr int kDevCoinGift = 1000;

    // The names scripts use.
    static void bind(eng::Binder<TotalCoins>& b);

    // ---- fields, in scene order ----
    int totalCoins = 0;                  // balance as last loaded from the store (a cache)
    eng::Ref<eng::GameObject> coinsTxt;  // the label that shows the balance
    std::string lastShownText;           // balance text last shown (kept with or without label)

    // The wallet registered most recently; never cleared.
    static eng::Ref<TotalCoins> staticInstance;
    // Developer keys (G: +1000 coins, D: erase the store) act only when the game runs with
    // --dev. Off by default because D also steers on a desktop keyboard, and a player must
    // never lose progress to a steering key. Set by the app.
    static bool devKeysEnabled;
    // Writes a text to a label object; set by the UI layer. When empty, only lastShownText
    // keeps the text.
    static std::function<void(eng::GameObject& label, const std::string& text)> setLabelText;

    // Reloads `totalCoins` from the store and shows it in plain decimal digits.
    void UpdateCoins();
    // The balance a wallet keeps for a sum worked out in wide arithmetic: never below zero, and
    // saturating at the top rather than wrapping round. Every write of the balance goes through
    // it.
    static int boundedBalance(long long balance);
    // Adds `coins` (negative takes away) to the stored balance, bounded as above: the one path
    // every change of the balance takes, with or without a wallet on screen.
    static void creditStored(long long coins);

    // Adds `coins` (negative takes away) to the stored balance, then UpdateCoins().
    void AddCoins(int coins);
    // Takes `coins` from the stored balance (callers check first; it stops at zero), then
    // UpdateCoins().
    void deductCoins(int coins);
    // The stored balance, read from the store rather than the cache.
    int getCoinCount() const;
    // Erases the whole store (all progress and the platform's own entries), then UpdateCoins().
    void ClearCoins();

    // Registers as `staticInstance` and shows the balance.
    void start() override;
    // Watches the developer keys.
    void update() override;
};

}  // namespace game
