/*
 * Runs the garage around one static index, BIKEIndex: browsing moves it, shows the matching model
 * and redraws labels and buttons, while buying and upgrading act on whichever bike it names.
 * Ownership is read from the progress store each time through ownedBike, and coins are checked
 * against TotalCoins::staticInstance. Buying here stops at leaving the price in purchaseCost and
 * opening the popup. An upgrade is bought by the stat panel, after which that stat's panel and the
 * price labels are redrawn.
 */
#include "game/garage/BIKESelection.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/ui/Label.h"
#include "game/garage/BikeSelectionPanel.h"
#include "game/progress/ArrayPrefs.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/TotalCoins.h"

#include <string>

namespace game {

int BIKESelection::BIKEIndex = 0;
int BIKESelection::purchaseCost = 0;
bool BIKESelection::devKeysEnabled = false;

namespace {

// An empty reference is skipped, so a scene may leave out any of these objects.
void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (auto* object = o.get()) object->setActive(on);
}

void setText(const eng::Ref<eng::Label>& label, std::string_view text) {
    if (auto* l = label.get()) l->text = std::string(text);
}

std::string labelText(const eng::Ref<eng::Label>& label) {
    return label ? label->text : std::string();
}

// Only a stored 1 counts as bought; with nothing stored, kBikePurchasedDefault decides.
bool owned(int index) {
    return progressStore().getInt(keys::bikePurchasedKey(index), keys::kBikePurchasedDefault) == 1;
}

}  // namespace

void BIKESelection::bind(eng::Binder<BIKESelection>& b) {
    b.value("BIKEIndex", &BIKEIndex);
    b.value("devKeysEnabled", &devKeysEnabled);
    b.method("showNextBIKE", &BIKESelection::showNextBIKE);
    b.method("showPreviousBIKE", &BIKESelection::showPreviousBIKE);
    b.method("showBIKEINFO", &BIKESelection::showBIKEINFO);
    b.method("purchaseBIKEs", &BIKESelection::purchaseBIKEs);
    b.method("configUpgradePanel", &BIKESelection::configUpgradePanel);
    b.method("setUpdatePrice", &BIKESelection::setUpdatePrice);
    b.method("EnableControlDial", &BIKESelection::EnableControlDial);
    // The label getters hand scripts the text now shown, or an empty string when the scene has no
    // such label.
    b.getter("BikeNameText", [](BIKESelection& s) { return labelText(s.BikeNameText); });
    b.getter("BikeSpeedText", [](BIKESelection& s) { return labelText(s.BikeSpeedText); });
    b.getter("BikePriceText", [](BIKESelection& s) { return labelText(s.BikePriceText); });
    b.getter("Update1Price", [](BIKESelection& s) { return labelText(s.Update1Price); });
    b.getter("Update2Price", [](BIKESelection& s) { return labelText(s.Update2Price); });
    b.getter("Update3Price", [](BIKESelection& s) { return labelText(s.Update3Price); });
}

int BIKESelection::bikeCount() const {
    return BIKEMeshObjs.empty() ? keys::kBikeCount : static_cast<int>(BIKEMeshObjs.size());
}

// Buttons are told apart by object name, so renaming one in the scene cuts it off from its action;
// unknown names do nothing.
void BIKESelection::OnClick(eng::GameObject& obj) {
    const std::string& name = obj.name();
    if (name == "NextArrow") {
        showNextBIKE();
    } else if (name == "BackArrow") {
        showPreviousBIKE();
    } else if (name == "BuyBike") {
        purchaseBIKEs();
        showBIKEINFO();
    } else if (name == "UpdateSpeed") {
        eng::logger("garage")->info("here");
        upgrade(&BikeSelectionPanel::UpdateSpeed, BikeSelectionPanel::kSpeedTag);
    } else if (name == "UpdateWheel") {
        upgrade(&BikeSelectionPanel::UpdateBrake, BikeSelectionPanel::kBrakeTag);
    } else if (name == "UpdateHandling") {
        upgrade(&BikeSelectionPanel::UpdateHandling, BikeSelectionPanel::kHandlingTag);
    } else if (name == "Back") {
        setActive(mainmenu, true);
        setActive(bikeSelection, false);
        setActive(_showcase, false);
    } else if (name == "Next") {
        setActive(ModeSelection, true);
        gameObject().setActive(false);
        setActive(_showcase, false);
    }
}

// The checks run before buy, so no purchase is attempted for a locked bike or without a panel. buy
// runs on the cached panel, whichever stat that one shows; tag only picks the panel to redraw
// afterwards. A false result from buy opens the insufficient-coins dialog.
void BIKESelection::upgrade(bool (BikeSelectionPanel::*buy)(), std::string_view tag) {
    // Coins go only into a bike the player can ride.
    if (!ownedBike(BIKEIndex)) {
        eng::logger("garage")->warn("bike {} is not owned: its upgrade is not sold", BIKEIndex);
        return;
    }
    if (!bikeSelectionPanel)
        bikeSelectionPanel.reset(host().findObjectOfType<BikeSelectionPanel>(true));
    auto* panel = bikeSelectionPanel.get();
    if (!panel) {
        eng::logger("garage")->warn("no stat panel in the scene: the upgrade is not sold");
        return;
    }
    if (!(panel->*buy)()) {
        setActive(InsufficientDialog, true);
        return;
    }
    if (auto* shown = panelTagged(tag)) shown->SetBikeSliderConfig(BIKEIndex);
    setUpdatePrice();
}

// A panel matches when its tag contains the given text anywhere, and the first match found is
// returned.
BikeSelectionPanel* BIKESelection::panelTagged(std::string_view tag) const {
    for (auto* p : host().findObjectsOfType<BikeSelectionPanel>(true)) {
        if (p->gameObject().tag().find(tag) != std::string::npos) return p;
    }
    return nullptr;
}

// Everything is hidden first, so an index outside the list leaves no model on show.
void BIKESelection::showOnly(int index) {
    for (const auto& o : BIKEMeshObjs)
        setActive(o, false);
    if (index >= 0 && index < static_cast<int>(BIKEMeshObjs.size()))
        setActive(BIKEMeshObjs[static_cast<std::size_t>(index)], true);
}

void BIKESelection::showNextBIKE() {
    ++BIKEIndex;
    // With six bikes, 5 steps to 6 and wraps to 0. The test below zero catches a value set from
    // outside, as scripts can write BIKEIndex.
    if (BIKEIndex >= bikeCount() || BIKEIndex < 0) BIKEIndex = 0;
    showOnly(BIKEIndex);
    showBIKEINFO();
    eng::logger("garage")->info("BIKEIndex : {}", BIKEIndex);
}

void BIKESelection::showPreviousBIKE() {
    --BIKEIndex;
    // With six bikes, 0 steps to -1 and becomes 5.
    if (BIKEIndex < 0 || BIKEIndex >= bikeCount()) BIKEIndex = bikeCount() - 1;
    showOnly(BIKEIndex);
    showBIKEINFO();
}

void BIKESelection::showBIKEINFO() {
    // bikeCount follows the scene's display objects and may exceed the table; past its last row
    // the labels and buttons stay as they were.
    if (BIKEIndex < 0 || BIKEIndex >= static_cast<int>(kBikes.size())) return;
    const BikeInfo& bike = kBikes[static_cast<std::size_t>(BIKEIndex)];
    setText(BikeNameText, bike.name);
    setText(BikeSpeedText, bike.speed);
    setText(BikePriceText, bike.price);
    showButtonsFor(BIKEIndex);
}

void BIKESelection::purchaseBIKEs() {
    if (BIKEIndex < 1 || BIKEIndex >= static_cast<int>(kBikes.size())) return;
    const int cost = kBikes[static_cast<std::size_t>(BIKEIndex)].cost;
    auto* wallet = TotalCoins::staticInstance.get();
    if (!wallet) {
        eng::logger("garage")->warn("no wallet on the screen: bike {} is not sold", BIKEIndex);
        return;
    }
    // A balance equal to the cost is enough: 3000 coins open the popup for bike 1, 2999 open the
    // dialog.
    if (wallet->totalCoins < cost) {
        setActive(InsufficientDialog, true);
        return;
    }
    purchaseCost = cost;
    setActive(buyPopUp, true);
}

void BIKESelection::configUpgradePanel() {
    if (!bikeSelectionPanel)
        bikeSelectionPanel.reset(host().findObjectOfType<BikeSelectionPanel>(true));
    for (auto tag : {BikeSelectionPanel::kSpeedTag, BikeSelectionPanel::kBrakeTag,
                     BikeSelectionPanel::kHandlingTag}) {
        if (auto* p = panelTagged(tag)) p->SetBikeSliderConfig(BIKEIndex);
    }
    setUpdatePrice();
}

void BIKESelection::setUpdatePrice() {
    // A bike with no stored prices shows empty labels rather than stale ones.
    const std::vector<int> prices = ArrayPrefs::GetIntArray(keys::bikeUpdatePriceKey(BIKEIndex));
    const eng::Ref<eng::Label>* labels[] = {&Update1Price, &Update2Price, &Update3Price};
    // Prices match labels by position: stored values 500 and 700 fill the first two and blank the
    // third.
    for (std::size_t i = 0; i < 3; ++i)
        setText(*labels[i], i < prices.size() ? std::to_string(prices[i]) : std::string());
}

void BIKESelection::EnableControlDial() {
    if (headsetModeOn())
        setActive(vrControlDial, true);
    else
        setActive(controlDial, true);
}

void BIKESelection::onEnable() {
    // A press still armed when the screen was last left must not make a later release close it.
    backKeyArmed_ = false;
    // Opening the garage sets the buttons by the rule browsing uses: an owned bike (bike 0 is
    // always one) offers RIDE and its upgrades, a locked one only BUY. The labels and the shown
    // bike keep what the screen had.
    showButtonsFor(BIKEIndex);
}

void BIKESelection::showButtonsFor(int index) {
    const bool available = ownedBike(index);
    setActive(playButton, available);
    setActive(buyButton, !available);
    for (const auto& b : Buybuttons)
        setActive(b, available);
}

bool BIKESelection::ownedBike(int index) {
    // Bike 0 needs no store entry, so it stays owned even after the store is erased.
    return index == 0 || owned(index);
}

void BIKESelection::update() {
    const auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    const auto back = eng::ControlInput::keyFromName("Escape");
    if (input->keyDown(back)) backKeyArmed_ = true;
    // Leaving waits for the release of a press seen here, and disarming makes each press count
    // once.
    if (input->keyUp(back) && backKeyArmed_) {
        backKeyArmed_ = false;
        setActive(menuObj, true);
        gameObject().setActive(false);
    }
    if (!devKeysEnabled) return;
    if (input->keyUp(eng::ControlInput::keyFromName("P"))) {
        eng::logger("garage")->info("developer key P: +{} coins", kDevCoinGift);
        if (auto* wallet = TotalCoins::staticInstance.get()) wallet->AddCoins(kDevCoinGift);
    }
    if (input->keyUp(eng::ControlInput::keyFromName("Q"))) {
        eng::logger("garage")->warn("developer key Q: erasing every saved value");
        progressStore().deleteAll();
        if (auto* wallet = TotalCoins::staticInstance.get()) wallet->UpdateCoins();
        // The second erase also removes anything UpdateCoins may have saved in between.
        progressStore().deleteAll();
    }
}

}  // namespace game
