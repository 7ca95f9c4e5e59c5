// The garage's coin screens: the coin packs and the free-coins promotion, small 3D stages hit by
// rays.

#include "content/menu/GarageParts.h"
#include "content/menu/ShopStage.h"
#include "engine/render/Camera.h"
#include "game/shop/InappPurchases.h"
#include "game/shop/freeCoinsADpromotion.h"

namespace content::menu::garage {

// Two builders share one pattern: makeShopStage gives a root and a camera, the root gets a game
// component that holds the garage object and that camera, and backKey ties the same three
// together. Texts, cards, pictures and buttons then go under the root, placed in stage units
// rather than canvas pixels. Each root is switched off last, so a stage stays hidden until the
// garage's own button hides the garage and shows it.
eng::GameObject& buildCoinPacks(eng::FrameHost& host, eng::GameObject& garage) {
    ShopStage s = makeShopStage(host, "CoinPacks", kCoinPacksOrigin, {0.22f, 0.12f, 0.32f, 1},
                                {0.05f, 0.03f, 0.09f, 1});
    auto& root = *s.root;
    auto& packs = root.addComponent<game::InappPurchases>();
    packs.bikeSelectionMenu = &garage;
    packs.uiCamera = s.camera;
    backKey(root, s.camera, packs);
    stageText(host, "CoinPacksTitle", root, {0.0f, 2.85f, 0}, "COIN PACKS", 0.62f, kYellow);
    // This edition sells no coins: the packs say so rather than offer buttons that do nothing.
    stageText(host, "CoinPacksHint", root, {0.0f, 2.3f, 0}, "Not available in this edition", 0.26f,
              kSoftText);
    // These are display strings only, and nothing here turns them into numbers. The loop below
    // runs to 3 and reads one entry a card, so the array and the loop bound have to change
    // together.
    const char* amounts[3] = {"5000", "15000", "40000"};
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the stage: i = 0, 1, 2 gives x = -3.1, 0, 3.1. Cards 2.8 wide leave a
        // gap of 0.3 between neighbours.
        const float x = (i - 1) * 3.1f;
        // The card lies at z 0.1, the picture at 0 and the texts at -0.02, so the layers never
        // share a plane.
        stageCard(host, "PackCard", root, {x, -0.05f, 0.1f}, {2.8f, 3.8f},
                  {0.2f, 0.12f, 0.3f, 0.92f});
        stagePicture(host, "PackCoins", root, {x, 0.95f, 0}, {1.3f, 1.3f}, coinPicture(i + 1));
        stageText(host, "PackAmount", root, {x, -0.1f, -0.02f}, amounts[i], 0.55f, kYellow);
        stageText(host, "PackUnit", root, {x, -0.55f, -0.02f}, "COINS", 0.26f, kSoftText);
        stageText(host, "PackUnavailable", root, {x, -1.2f, -0.02f}, "NOT AVAILABLE", 0.24f,
                  kGreyText);
    }
    stageButton(host, "BACK", root, {-3.4f, -2.85f, 0}, {2.0f, 0.8f},
                buttonPicture(kButtonGrey, false), "BACK");
    root.setActive(false);
    return root;
}

eng::GameObject& buildPromotion(eng::FrameHost& host, eng::GameObject& garage,
                                eng::GameObject& priceTag) {
    ShopStage s = makeShopStage(host, "FreeCoinsPromotion", kPromotionOrigin,
                                {0.08f, 0.26f, 0.24f, 1}, {0.02f, 0.06f, 0.06f, 1});
    auto& root = *s.root;
    auto& promo = root.addComponent<game::freeCoinsADpromotion>();
    promo.BIKESelectionMenu = &garage;
    // The price tag belongs to the garage's bike card, not to this stage, so the garage's labels
    // must be built before this function is called.
    promo.pricetag = &priceTag;
    promo.uiCamera = s.camera;
    backKey(root, s.camera, promo);
    stageText(host, "PromotionTitle", root, {0.0f, 2.85f, 0}, "FREE COINS", 0.62f, kYellow);
    stageCard(host, "PromotionCard", root, {0, -0.05f, 0.1f}, {8.6f, 4.2f},
              {0.06f, 0.18f, 0.17f, 0.92f});
    stagePicture(host, "PromotionPhone", root, {-2.7f, -0.05f, 0}, {2.2f, 3.3f}, phonePicture());
    stageText(host, "PromotionLine1", root, {1.0f, 1.25f, -0.02f}, "MORE GAMES FROM US", 0.4f);
    stageText(host, "PromotionLine2", root, {1.0f, 0.7f, -0.02f}, "Free to play, on your phone",
              0.26f, kSoftText);
    // Picture 3 is also the one on the third coin pack.
    stagePicture(host, "PromotionCoins", root, {1.0f, -0.05f, 0}, {0.9f, 0.9f}, coinPicture(3));
    stageButton(host, "Download", root, {1.0f, -1.2f, 0}, {3.2f, 0.95f},
                buttonPicture(kButtonGreen, false), "DOWNLOAD");
    stageButton(host, "BACK", root, {-3.4f, -2.85f, 0}, {2.0f, 0.8f},
                buttonPicture(kButtonGrey, false), "BACK");
    root.setActive(false);
    return root;
}

}  // namespace content::menu::garage
