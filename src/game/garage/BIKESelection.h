#pragma once
// The garage screen controller: browses the six bikes, shows each bike's name, top speed and
// price, sells locked bikes through the purchase popup, opens the upgrade view and sells stat
// upgrades through the stat panels, and leaves for the main menu or the mode selection. The
// selected bike, `BIKEIndex`, is what the garage hands to the ride.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

namespace eng {
class Label;
}  // namespace eng

namespace game {

class BikeSelectionPanel;

class BIKESelection : public eng::Component {
  public:
    // One row of the bike table: the labels shown and the purchase cost (0: always owned).
    struct BikeInfo {
        std::string_view name;
        std::string_view speed;
        std::string_view price;
        int cost;
    };
    // The six bikes, by index.
    static constexpr std::array<BikeInfo, 6> kBikes = {{
        {"MODEL : Ridir-a ", "Top speed : 120 kmh", "PRice  :  FREE ", 0},
        {"MODEL : Voruz-E", "Top speed : 130 kmh", "3000 ", 3000},
        {"MODEL : Vazaro Redur-e ", "Top speed : 130 kmh", "4500 ", 4500},
        {"MODEL : Dedu-Z", "Top speed : 140 kmh", "5000 ", 5000},
        {"MODEL : Tomko Cheetah", "Top speed : 160 kmh", "5500 ", 5500},
        {"MODEL : Kolt Varan", "Top speed : 180 kmh", "6500 ", 6500},
    }};
    // Coins the P developer key adds.
    static constexpr int kDevCoinGift = 999999;

    // The names scripts use.
    static void bind(eng::Binder<BIKESelection>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::GameObject> _showcase;                // the 3D showcase stage
    eng::Ref<eng::GameObject> buyButton;                // "BuyBike"
    eng::Ref<eng::GameObject> playButton;               // goes on to the mode selection
    eng::Ref<eng::GameObject> buyPopUp;                 // purchase confirmation
    eng::Ref<eng::GameObject> ModeSelection;            // the mode selection screen
    eng::Ref<BikeSelectionPanel> bikeSelectionPanel;    // a stat panel (found when empty)
    std::vector<eng::Ref<eng::GameObject>> Buybuttons;  // the upgrade buttons
    eng::Ref<eng::GameObject> mainmenu;                 // the main menu screen
    eng::Ref<eng::GameObject> bikeSelection;            // the garage screen object
    eng::Ref<eng::GameObject> InsufficientDialog;       // "not enough coins"
    eng::Ref<eng::GameObject> controlDial;              // control-type dialog, normal mode
    eng::Ref<eng::GameObject> vrControlDial;            // control-type dialog, headset mode
    eng::Ref<eng::GameObject> menuObj;                  // where the back key returns to
    // The selected bike, 0..5; 0 at process start and kept across scene loads.
    static int BIKEIndex;
    // The price of the bike the player asked to buy, set before the purchase popup opens; the
    // popup (buyPopUP) reads and charges it as its BIKECost.
    static int purchaseCost;
    std::vector<eng::Ref<eng::GameObject>> BIKEMeshObjs;  // one display object per bike
    eng::Ref<eng::Label> BikeSpeedText;
    eng::Ref<eng::Label> BikePriceText;
    eng::Ref<eng::Label> BikeNameText;
    eng::Ref<eng::Label> Update1Price;  // next speed upgrade price
    eng::Ref<eng::Label> Update2Price;  // next brake upgrade price
    eng::Ref<eng::Label> Update3Price;  // next handling upgrade price

    // Developer keys (P: +999999 coins, Q: erase the store) act only when the game runs with
    // --dev: Q wipes every bit of progress. Set by the app.
    static bool devKeysEnabled;

    // A garage button was pressed; its name picks the action.
    void OnClick(eng::GameObject& obj);
    // The next bike (after the last comes the first).
    void showNextBIKE();
    // The previous bike (before the first comes the last).
    void showPreviousBIKE();
    // Labels and buttons of the selected bike.
    void showBIKEINFO();
    // Opens the purchase popup for the selected bike, or the insufficient-coins dialog.
    void purchaseBIKEs();
    // Refreshes the three stat panels and the upgrade prices of the selected bike.
    void configUpgradePanel();
    // Shows the stored upgrade prices of the selected bike.
    void setUpdatePrice();
    // Shows the control-type dialog of the current mode (headset or normal).
    void EnableControlDial();

    // The buttons as the screen opens: the same rule as browsing.
    void onEnable() override;
    // The back key and the developer keys.
    void update() override;

    // Number of bikes browsed: one per display object (six when the scene gives none).
    int bikeCount() const;

  private:
    void showOnly(int index);
    // RIDE and the upgrades for an owned bike, BUY for a locked one.
    void showButtonsFor(int index);
    // Bike 0, or a bike bought.
    static bool ownedBike(int index);
    // The back key went down while the garage was open (a release of a press that began on
    // another screen, such as the mode selection's back, does not leave the garage).
    bool backKeyArmed_ = false;
    void upgrade(bool (BikeSelectionPanel::*buy)(), std::string_view tag);
    BikeSelectionPanel* panelTagged(std::string_view tag) const;
};

}  // namespace game
