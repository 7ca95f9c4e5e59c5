// The garage: a 3D showcase stage where the selected bike drives onto a turntable, the garage
// screen over it (bike name, top speed and price, browsing arrows, buy / ride / upgrade), the
// upgrade view with its stat bars, the purchase popup and its acknowledgement, the
// insufficient-coins dialog, the rewarded-video panel, and the two coin screens (coin packs and
// the free-coins promotion), which are small 3D stages hit by rays.

#include "content/menu/GarageParts.h"
#include "content/menu/GarageShowcaseLink.h"
#include "content/menu/MenuFocus.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundController.h"
#include "game/garage/BIKESelection.h"
#include "game/garage/BikeSelectionPanel.h"
#include "game/garage/BikesSelectionTransition.h"
#include "game/offers/AttentionPulse.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"

#include <string>

namespace content::menu {

using namespace garage;

void buildGarageScreens(MenuSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    if (!ctx.canvas) return;
    const int index = game::BIKESelection::BIKEIndex;
    const auto& bike =
        game::BIKESelection::kBikes[static_cast<std::size_t>(index >= 0 && index < 6 ? index : 0)];

    std::vector<eng::Ref<eng::GameObject>> displays;
    auto& showcase = buildShowcase(host, displays);

    auto& garage = fullScreen(host, "Garage", *ctx.canvas);
    garage.setActive(false);
    auto& selection = garage.addComponent<game::BIKESelection>();
    garage.addComponent<game::BikesSelectionTransition>();
    garage.addComponent<GarageShowcaseLink>().showcase = &showcase;
    garage.addComponent<MenuFocus>();
    // The engine revs as the garage opens (the main menu plays the screen's source).
    auto& rev = garage.addComponent<eng::AudioSource>();
    rev.setClip(game::SoundController::presetClip("motor"));
    rev.setVolume(0.6f);
    eng::Ref<game::BIKESelection> sel(&selection);
    auto garageButton = [&](const char* name, vec2 anchor, vec2 size, vec2 pos, std::string caption,
                            vec4 color, float font = 34) -> eng::Button& {
        auto& b = button(host, name, garage, anchor, size, pos, std::move(caption), color, font);
        eng::Ref<eng::GameObject> self(&b.gameObject());
        onClick(b, [sel, self] {
            if (sel && self) sel->OnClick(*self);
        });
        return b;
    };

    // Title and the bike's card.
    leftLabel(host, "GarageTitle", garage, {0, 1}, {360, 60}, {220, -48}, "GARAGE", 48, kYellow);
    auto& info = panel(host, "BikeInfo", garage, {0, 1}, {440, 176}, {260, -178}, kCard);
    auto& name = leftLabel(host, "BikeNameText", info, {0.5f, 1}, {404, 50}, {0, -36},
                           std::string(bike.name), 30);
    name.bestFit = true;
    auto& speed = leftLabel(host, "BikeSpeedText", info, {0.5f, 1}, {404, 36}, {0, -84},
                            std::string(bike.speed), 26, kSoftText, false);
    auto& priceTag = element(host, "PriceTag", info, {0.5f, 1}, {404, 50}, {0, -138});
    coinIcon(host, priceTag, {0, 0.5f}, {40, 40}, {20, 0});
    auto& price = leftLabel(host, "BikePriceText", priceTag, {0, 0.5f}, {350, 48}, {225, 0},
                            std::string(bike.price), 32, kYellow);

    // Browsing.
    garageButton("BackArrow", {0, 0.5f}, {92, 110}, {76, -30}, "<", {0.1f, 0.12f, 0.18f, 0.85f},
                 64);
    garageButton("NextArrow", {1, 0.5f}, {92, 110}, {-76, -30}, ">", {0.1f, 0.12f, 0.18f, 0.85f},
                 64);

    // The bottom bar.
    auto& bar = element(host, "GarageBar", garage, {0.5f, 0}, {0, 112}, {0, 56});
    bar.getComponent<eng::UiRect>()->anchorMin = {0, 0};
    bar.getComponent<eng::UiRect>()->anchorMax = {1, 0};
    bar.addComponent<eng::Image>().color = {0.04f, 0.05f, 0.08f, 0.78f};
    garageButton("Back", {0, 0}, {200, 72}, {130, 56}, "BACK", kGrey);
    auto& upgradeButton =
        button(host, "UpgradeButton", garage, {0.5f, 0}, {260, 72}, {0, 56}, "UPGRADE", kBlue);
    auto& buyButton = garageButton("BuyBike", {1, 0}, {260, 72}, {-150, 56}, "BUY BIKE", kOrange);
    auto& playButton = garageButton("Next", {1, 0}, {260, 72}, {-150, 56}, "RIDE", kGo);

    // The coin area, under the wallet.
    auto& freeCoins = button(host, "FreeCoinsButton", garage, {1, 1}, {260, 56}, {-150, -120},
                             "FREE COINS", kGold, 28);
    freeCoins.gameObject().addComponent<game::AttentionPulse>();
    auto& coinPacksButton = button(host, "CoinPacksButton", garage, {1, 1}, {260, 56}, {-150, -184},
                                   "COIN PACKS", {0.55f, 0.3f, 0.75f, 1}, 28);
    auto& promotionButton = button(host, "PromotionButton", garage, {1, 1}, {260, 56}, {-150, -248},
                                   "MORE GAMES", {0.15f, 0.55f, 0.5f, 1}, 28);

    // The upgrade view.
    const UpgradeView upgrade = buildUpgradeView(host, garage, selection, upgradeButton);

    // The purchase popup and its acknowledgement, not enough coins, the rewarded-video panel.
    auto& popup = buildPurchaseDialogs(host, garage, buyButton, playButton);
    const ShortOfCoins shortOfCoins = buildShortOfCoins(host, garage);
    auto& reward = buildRewardVideo(host, garage);
    eng::GameObject* rewardRoot = &reward;
    eng::GameObject* shortRoot = shortOfCoins.root;
    onClick(freeCoins, [rewardRoot] { show(rewardRoot, true); });
    onClick(*shortOfCoins.close, [shortRoot] { show(shortRoot, false); });
    onClick(*shortOfCoins.freeCoins, [shortRoot, rewardRoot] {
        show(shortRoot, false);
        show(rewardRoot, true);
    });

    // The coin screens.
    auto& coinPacks = buildCoinPacks(host, garage);
    auto& promotion = buildPromotion(host, garage, priceTag);
    eng::GameObject* garageObject = &garage;
    eng::GameObject* packsObject = &coinPacks;
    eng::GameObject* promoObject = &promotion;
    onClick(coinPacksButton, [garageObject, packsObject] {
        show(garageObject, false);
        show(packsObject, true);
    });
    onClick(promotionButton, [garageObject, promoObject] {
        show(garageObject, false);
        show(promoObject, true);
    });

    // The controller's references.
    selection._showcase = &showcase;
    selection.buyButton = &buyButton.gameObject();
    selection.playButton = &playButton.gameObject();
    selection.buyPopUp = &popup;
    selection.ModeSelection = ctx.modeSelection;
    selection.bikeSelectionPanel = upgrade.firstPanel;
    selection.Buybuttons = {&upgradeButton.gameObject()};
    selection.mainmenu = ctx.mainMenu;
    selection.bikeSelection = &garage;
    selection.InsufficientDialog = shortOfCoins.root;
    selection.controlDial = ctx.controlDial;
    selection.vrControlDial = ctx.vrControlDial;
    selection.menuObj = ctx.mainMenu;
    selection.BIKEMeshObjs = displays;
    selection.BikeSpeedText = &speed;
    selection.BikePriceText = &price;
    selection.BikeNameText = &name;
    selection.Update1Price = upgrade.prices[0];
    selection.Update2Price = upgrade.prices[1];
    selection.Update3Price = upgrade.prices[2];

    // The screen as the scene gives it: the selected bike's labels, and its buttons as browsing
    // would set them.
    const bool available =
        index == 0 || game::progressStore().getInt(game::keys::bikePurchasedKey(index), 0) == 1;
    playButton.gameObject().setActive(available);
    buyButton.gameObject().setActive(!available);
    upgradeButton.gameObject().setActive(available);

    ctx.garage = &garage;
    ctx.showcase = &showcase;
}

}  // namespace content::menu
