// The garage: a 3D showcase stage where the selected bike drives onto a turntable, the garage
// screen over it (bike name, top speed and price, browsing arrows, buy / ride / upgrade), the
// upgrade view with its stat bars, the purchase popup and its acknowledgement, the
// insufficient-coins dialog, the rewarded-video panel, and the two coin screens (coin packs and
// the free-coins promotion), which are small 3D stages hit by rays.

#include "content/menu/GarageShowcaseLink.h"
#include "content/menu/GarageStatBar.h"
#include "content/menu/MenuFocus.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"
#include "content/menu/ShopStage.h"
#include "content/ride/bikes/CoreBikes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/audio/SoundController.h"
#include "game/garage/BikeMove.h"
#include "game/garage/BikeStore.h"
#include "game/garage/BikesSelectionTransition.h"
#include "game/garage/WheleRotation.h"
#include "game/garage/buyPopUP.h"
#include "game/offers/AttentionPulse.h"
#include "game/offers/RewardVideoPanel.h"
#include "game/progress/BIKESelection.h"
#include "game/progress/BikeSelectionPanel.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/shop/InappPurchases.h"
#include "game/shop/freeCoinsADpromotion.h"

#include <functional>
#include <memory>
#include <string>

namespace content::menu {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The stages stand far apart and far outside the scene camera's reach.
constexpr vec3 kShowcaseOrigin{3000.0f, 0.0f, 0.0f};
constexpr vec3 kCoinPacksOrigin{3000.0f, 500.0f, 0.0f};
constexpr vec3 kPromotionOrigin{3000.0f, 1000.0f, 0.0f};
// Where the showcase bike comes from, first stops and comes to rest (on the turntable).
constexpr vec3 kFirstPosition{-16.0f, 0.12f, 0.9f};
constexpr vec3 kParkPosition{-1.3f, 0.12f, 0.9f};
constexpr vec3 kLastParkPosition{0.5f, 0.12f, 0.0f};

constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};
constexpr vec4 kCard{0.10f, 0.12f, 0.17f, 0.88f};
constexpr vec4 kBlue{0.22f, 0.45f, 0.85f, 1.0f};
constexpr vec4 kOrange{0.92f, 0.52f, 0.12f, 1.0f};
constexpr vec4 kGold{0.86f, 0.64f, 0.10f, 1.0f};
constexpr vec4 kSoftText{0.80f, 0.84f, 0.92f, 1.0f};
constexpr vec4 kGreyText{0.55f, 0.58f, 0.66f, 1.0f};

// Calls `f` when the button is clicked.
void onClick(eng::Button& b, std::function<void()> f) {
    b.addSceneListener(std::move(f));
}

void focusFirst(eng::GameObject& screen, eng::Button& first) {
    if (auto* f = screen.getComponent<MenuFocus>()) f->first = &first;
}

void show(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

eng::Label& leftLabel(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 anchor,
                      vec2 size, vec2 position, std::string text, float fontSize,
                      vec4 color = kWhite, bool bold = true) {
    auto& l =
        label(host, name, parent, anchor, size, position, std::move(text), fontSize, color, bold);
    l.alignment = eng::TextAnchor::MiddleLeft;
    return l;
}

// A coin icon on the canvas.
eng::Image& coinIcon(eng::FrameHost& host, eng::GameObject& parent, vec2 anchor, vec2 size,
                     vec2 position, int coins = 1) {
    auto& img =
        element(host, "CoinIcon", parent, anchor, size, position).addComponent<eng::Image>();
    img.texture = coinPicture(coins);
    img.raycastTarget = false;
    return img;
}

// A modal dialog: a dimmed full-screen catch-all (the returned object, shown and hidden as the
// dialog) holding a centred card.
struct Dialog {
    eng::GameObject* root;
    eng::GameObject* card;
};
Dialog dialog(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 size) {
    auto& root = fullScreen(host, name, parent);
    root.addComponent<eng::Image>().color = kDim;
    root.addComponent<MenuModal>().behind = &parent;
    root.addComponent<MenuFocus>();
    auto& card = panel(host, "Card", root, {0.5f, 0.5f}, size, {0, 0}, kPanel);
    panel(host, "Accent", card, {0.5f, 1.0f}, {size.x, 6}, {0, -3}, kYellow);
    root.setActive(false);
    return {&root, &card};
}

// ------------------------------------------------------------------ the showcase stage

std::shared_ptr<eng::Material> litMaterial(const char* name, vec4 color, float specular = 0.2f) {
    auto m = std::make_shared<eng::Material>(name, color);
    m->setFloat("_Specular", specular);
    return m;
}

eng::GameObject& point(eng::FrameHost& host, const char* name, eng::GameObject& stage, vec3 at) {
    auto& o = host.createObject(name, &stage);
    o.transform().setLocalPosition(at);
    return o;
}

eng::GameObject& buildShowcase(eng::FrameHost& host,
                               std::vector<eng::Ref<eng::GameObject>>& bikes) {
    auto& stage = host.createObject("Showcase");
    stage.transform().setPosition(kShowcaseOrigin);

    auto& camObject = host.createObject("ShowcaseCamera", &stage);
    camObject.transform().setLocalPosition({0.9f, 2.3f, -7.6f});
    camObject.transform().lookAt(kShowcaseOrigin + vec3(0.9f, 0.55f, 0.0f));
    auto& cam = camObject.addComponent<eng::Camera>();
    cam.fieldOfView = 36.0f;
    cam.nearClip = 0.3f;
    cam.farClip = 90.0f;
    cam.depth = 1.0f;
    cam.clearFlags = eng::ClearFlags::SolidColor;
    cam.backgroundColor = {0.05f, 0.06f, 0.10f, 1.0f};

    auto& sun = host.createObject("ShowcaseKeyLight", &stage);
    sun.transform().setLocalEulerAngles({42, -35, 0});
    auto& key = sun.addComponent<eng::Light>();
    key.intensity = 1.05f;
    auto& lamp = point(host, "ShowcaseLamp", stage, {0.5f, 4.0f, -1.5f});
    auto& warm = lamp.addComponent<eng::Light>();
    warm.type = eng::LightType::Point;
    warm.color = {1.0f, 0.86f, 0.62f, 1.0f};
    warm.intensity = 1.3f;
    warm.range = 11.0f;

    // The garage: a dark floor, a back wall with light strips, the turntable with a glowing rim.
    auto& floor = host.createObject("ShowcaseFloor", &stage);
    floor.addComponent<eng::MeshRenderer>(
        eng::MeshBuilder::plane(80, 40),
        litMaterial("GarageFloor", {0.09f, 0.10f, 0.12f, 1}, 0.3f));
    auto& wall = host.createObject("ShowcaseWall", &stage);
    wall.transform().setLocalPosition({0, 6, 9});
    auto wallMat = std::make_shared<eng::Material>("GarageWall");
    wallMat->unlit = true;
    wallMat->setMainTexture(backdropPicture({0.16f, 0.22f, 0.36f, 1}, {0.05f, 0.06f, 0.10f, 1}));
    wall.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(80, 12), wallMat);
    auto stripMat = std::make_shared<eng::Material>("GarageStrip", vec4(0.45f, 0.55f, 0.75f, 1));
    stripMat->unlit = true;
    for (int i = 0; i < 7; ++i) {
        auto& strip = host.createObject("ShowcaseStrip", &stage);
        strip.transform().setLocalPosition({-9.0f + i * 3.2f, 1.1f, 8.9f});
        strip.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(2.4f, 0.3f), stripMat);
    }
    auto rimMat = std::make_shared<eng::Material>("TurntableRim", vec4(1.0f, 0.78f, 0.2f, 1));
    rimMat->unlit = true;
    auto& rim = host.createObject("TurntableRim", &stage);
    rim.transform().setLocalPosition({kLastParkPosition.x, 0.03f, kLastParkPosition.z});
    rim.addComponent<eng::MeshRenderer>(eng::MeshBuilder::cylinder(2.45f, 0.06f, 48), rimMat);
    auto& table = host.createObject("Turntable", &stage);
    table.transform().setLocalPosition({kLastParkPosition.x, 0.06f, kLastParkPosition.z});
    table.addComponent<eng::MeshRenderer>(
        eng::MeshBuilder::cylinder(2.3f, 0.12f, 48, vec4(1), false),
        litMaterial("Turntable", {0.20f, 0.22f, 0.26f, 1}, 0.6f));

    auto& first = point(host, "FirstPosition", stage, kFirstPosition);
    auto& park = point(host, "parkposition", stage, kParkPosition);
    auto& last = point(host, "LastParkPostion", stage, kLastParkPosition);

    auto& store = stage.addComponent<game::BikeStore>();
    for (int i = 0; i < CoreBikes::kCount; ++i) {
        auto& bike = host.instantiate(CoreBikes::showcaseTemplate(i), &stage);
        bike.transform().setPosition(first.transform().position());
        auto* front = bike.findChild("FrontWheel");
        auto* rear = bike.findChild("RearWheel");
        if (front) front->addComponent<game::WheleRotation>();
        if (rear) rear->addComponent<game::WheleRotation>();
        auto& move = bike.addComponent<game::BikeMove>();
        move.FirstPosition = &first;
        move.parkposition = &park;
        move.LastParkPostion = &last;
        move.WheelFront = front;
        move.WheelBack = rear;
        bike.setActive(i == game::BIKESelection::BIKEIndex);
        bikes.emplace_back(&bike);
        store.bikes.emplace_back(&bike);
    }
    stage.setActive(false);
    return stage;
}

// ------------------------------------------------------------------ the upgrade view

struct StatRow {
    const char* panelName;
    std::string_view tag;
    const char* title;
    const char* button;
};

eng::Label& statRow(eng::FrameHost& host, eng::GameObject& card, const StatRow& row, float y,
                    game::BIKESelection& selection, game::BikeSelectionPanel*& firstPanel) {
    auto& o = element(host, row.panelName, card, {0.5f, 0.5f}, {860, 80}, {0, y});
    o.setTag(std::string(row.tag));
    auto& statPanel = o.addComponent<game::BikeSelectionPanel>();
    if (!firstPanel) firstPanel = &statPanel;
    leftLabel(host, "StatName", o, {0.5f, 0.5f}, {190, 50}, {-325, 0}, row.title, 28);
    auto& track =
        panel(host, "BarTrack", o, {0.5f, 0.5f}, {330, 30}, {-55, 0}, {0.05f, 0.06f, 0.08f, 1});
    const vec4 colors[3] = {
        {0.85f, 0.2f, 0.18f, 1}, {0.95f, 0.78f, 0.15f, 1}, {0.25f, 0.78f, 0.32f, 1}};
    const char* names[3] = {"Red", "Yellow", "Green"};
    eng::GameObject* bars[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto& bar = panel(host, names[i], track, {0.5f, 0.5f}, {322, 22}, {0, 0}, colors[i]);
        bar.addComponent<GarageStatBar>();
        bar.getComponent<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
        bar.getComponent<eng::Image>()->fillAmount = 0.0f;
        bar.transform().setLocalScale({0.0f, 1.0f, 1.0f});
        bars[i] = &bar;
    }
    statPanel.red = bars[0];
    statPanel.yellow = bars[1];
    statPanel.green = bars[2];
    coinIcon(host, o, {0.5f, 0.5f}, {34, 34}, {150, 0});
    auto& price = leftLabel(host, "Price", o, {0.5f, 0.5f}, {110, 44}, {228, 0}, "", 30, kYellow);
    auto& b = button(host, row.button, o, {0.5f, 0.5f}, {160, 60}, {345, 0}, "UPGRADE", kBlue, 24);
    eng::Ref<game::BIKESelection> sel(&selection);
    eng::Ref<eng::GameObject> self(&b.gameObject());
    onClick(b, [sel, self] {
        if (sel && self) sel->OnClick(*self);
    });
    return price;
}

// ------------------------------------------------------------------ the coin screens

eng::GameObject& buildCoinPacks(eng::FrameHost& host, eng::GameObject& garage) {
    ShopStage s = makeShopStage(host, "CoinPacks", kCoinPacksOrigin, {0.22f, 0.12f, 0.32f, 1},
                                {0.05f, 0.03f, 0.09f, 1});
    auto& root = *s.root;
    auto& packs = root.addComponent<game::InappPurchases>();
    packs.bikeSelectionMenu = &garage;
    packs.uiCamera = s.camera;
    stageText(host, "CoinPacksTitle", root, {0.0f, 2.85f, 0}, "COIN PACKS", 0.62f, kYellow);
    // This edition sells no coins: the packs say so rather than offer buttons that do nothing.
    stageText(host, "CoinPacksHint", root, {0.0f, 2.3f, 0}, "Not available in this edition", 0.26f,
              kSoftText);
    const char* amounts[3] = {"5000", "15000", "40000"};
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 3.1f;
        stageCard(host, "PackCard", root, {x, -0.05f, 0.1f}, {2.8f, 3.8f},
                  {0.2f, 0.12f, 0.3f, 0.92f});
        stagePicture(host, "PackCoins", root, {x, 0.95f, 0}, {1.3f, 1.3f}, coinPicture(i + 1));
        stageText(host, "PackAmount", root, {x, -0.1f, -0.02f}, amounts[i], 0.55f, kYellow);
        stageText(host, "PackUnit", root, {x, -0.55f, -0.02f}, "COINS", 0.26f, kSoftText);
        stageText(host, "PackUnavailable", root, {x, -1.2f, -0.02f}, "NOT AVAILABLE", 0.24f,
                  kGreyText);
    }
    stageButton(host, "BACK", root, {-3.4f, -2.85f, 0}, {2.0f, 0.8f},
                buttonPicture({0.4f, 0.43f, 0.5f, 1}, false), "BACK");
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
    promo.pricetag = &priceTag;
    promo.uiCamera = s.camera;
    stageText(host, "PromotionTitle", root, {0.0f, 2.85f, 0}, "FREE COINS", 0.62f, kYellow);
    stageCard(host, "PromotionCard", root, {0, -0.05f, 0.1f}, {8.6f, 4.2f},
              {0.06f, 0.18f, 0.17f, 0.92f});
    stagePicture(host, "PromotionPhone", root, {-2.7f, -0.05f, 0}, {2.2f, 3.3f}, phonePicture());
    stageText(host, "PromotionLine1", root, {1.0f, 1.25f, -0.02f}, "MORE GAMES FROM US", 0.4f);
    stageText(host, "PromotionLine2", root, {1.0f, 0.7f, -0.02f}, "Free to play, on your phone",
              0.26f, kSoftText);
    stagePicture(host, "PromotionCoins", root, {1.0f, -0.05f, 0}, {0.9f, 0.9f}, coinPicture(3));
    stageButton(host, "Download", root, {1.0f, -1.2f, 0}, {3.2f, 0.95f},
                buttonPicture({0.2f, 0.68f, 0.3f, 1}, false), "DOWNLOAD");
    stageButton(host, "BACK", root, {-3.4f, -2.85f, 0}, {2.0f, 0.8f},
                buttonPicture({0.4f, 0.43f, 0.5f, 1}, false), "BACK");
    root.setActive(false);
    return root;
}

}  // namespace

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
    garageButton("BackArrow", {0, 0.5f}, {92, 110}, {76, -10}, "<", {0.1f, 0.12f, 0.18f, 0.85f},
                 64);
    garageButton("NextArrow", {1, 0.5f}, {92, 110}, {-76, -10}, ">", {0.1f, 0.12f, 0.18f, 0.85f},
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
    Dialog upgrade = dialog(host, "UpgradeView", garage, {900, 480});
    label(host, "UpgradeTitle", *upgrade.card, {0.5f, 1}, {600, 60}, {0, -50}, "UPGRADE", 44,
          kYellow);
    label(host, "UpgradeLegend", *upgrade.card, {0.5f, 1}, {800, 30}, {0, -92},
          "green: now    yellow: after the next upgrade    red: the most", 20, kSoftText, false);
    game::BikeSelectionPanel* firstPanel = nullptr;
    const StatRow rows[3] = {
        {"SpeedPanel", game::BikeSelectionPanel::kSpeedTag, "SPEED", "UpdateSpeed"},
        {"BrakePanel", game::BikeSelectionPanel::kBrakeTag, "BRAKE", "UpdateWheel"},
        {"HandlingPanel", game::BikeSelectionPanel::kHandlingTag, "HANDLING", "UpdateHandling"}};
    eng::Label* prices[3] = {};
    for (int i = 0; i < 3; ++i)
        prices[i] =
            &statRow(host, *upgrade.card, rows[i], 90.0f - i * 95.0f, selection, firstPanel);
    auto& closeUpgrade = button(host, "CloseUpgrade", *upgrade.card, {0.5f, 0}, {220, 64}, {0, 52},
                                "CLOSE", kGrey, 30);
    focusFirst(*upgrade.root, closeUpgrade);
    eng::GameObject* upgradeRoot = upgrade.root;
    onClick(upgradeButton, [sel, upgradeRoot] {
        show(upgradeRoot, true);
        if (sel) sel->configUpgradePanel();
    });
    onClick(closeUpgrade, [upgradeRoot] { show(upgradeRoot, false); });

    // The purchase popup and its acknowledgement.
    Dialog popup = dialog(host, "BuyPopup", garage, {560, 300});
    label(host, "PopupTitle", *popup.card, {0.5f, 1}, {500, 56}, {0, -55}, "BUY THIS BIKE?", 40);
    coinIcon(host, *popup.card, {0.5f, 0.5f}, {52, 52}, {-90, 12});
    auto& cost = leftLabel(host, "costText", *popup.card, {0.5f, 0.5f}, {220, 60}, {60, 12}, "", 50,
                           kYellow);
    auto& yes = button(host, "Yes", *popup.card, {0.5f, 0}, {200, 70}, {-120, 62}, "YES", kGo);
    auto& no = button(host, "No", *popup.card, {0.5f, 0}, {200, 70}, {120, 62}, "NO", kStop);
    Dialog ack = dialog(host, "PurchaseAcknowledge", garage, {560, 280});
    label(host, "AckTitle", *ack.card, {0.5f, 1}, {500, 56}, {0, -60}, "BIKE UNLOCKED!", 42,
          kYellow);
    label(host, "AckText", *ack.card, {0.5f, 0.5f}, {500, 40}, {0, 5}, "It's yours. Time to ride!",
          28, kWhite, false);
    auto& ok = button(host, "OK", *ack.card, {0.5f, 0}, {200, 70}, {0, 60}, "OK", kGo);
    focusFirst(*popup.root, yes);
    focusFirst(*ack.root, ok);
    auto& popupLogic = popup.root->addComponent<game::buyPopUP>();
    popupLogic.costText = &cost;
    popupLogic.PurchaseAcknowledgeDialog = ack.root;
    popupLogic.buyButton = &buyButton.gameObject();
    popupLogic.playButton = &playButton.gameObject();
    auto& ackLogic = ack.root->addComponent<game::buyPopUP>();
    ackLogic.PurchaseAcknowledgeDialog = ack.root;
    ackLogic.buyButton = &buyButton.gameObject();
    ackLogic.playButton = &playButton.gameObject();
    for (auto [b, logic] :
         {std::pair{&yes, &popupLogic}, std::pair{&no, &popupLogic}, std::pair{&ok, &ackLogic}}) {
        eng::Ref<game::buyPopUP> handler(logic);
        eng::Ref<eng::GameObject> self(&b->gameObject());
        onClick(*b, [handler, self] {
            if (handler && self) handler->OnClickGG(*self);
        });
    }

    // Not enough coins.
    Dialog shortOfCoins = dialog(host, "InsufficientDialog", garage, {620, 320});
    label(host, "InsufficientTitle", *shortOfCoins.card, {0.5f, 1}, {560, 56}, {0, -58},
          "NOT ENOUGH COINS", 42, kYellow);
    auto& hint = label(host, "InsufficientText", *shortOfCoins.card, {0.5f, 0.5f}, {540, 80},
                       {0, 15}, "Collect coins on the road, or watch a short video for free coins.",
                       26, kWhite, false);
    hint.wrap = true;
    auto& closeShort = button(host, "CloseInsufficient", *shortOfCoins.card, {0.5f, 0}, {220, 68},
                              {-130, 62}, "OK", kGrey);
    auto& shortFree = button(host, "InsufficientFreeCoins", *shortOfCoins.card, {0.5f, 0},
                             {240, 68}, {130, 62}, "FREE COINS", kGo, 30);

    focusFirst(*shortOfCoins.root, closeShort);

    // The rewarded-video panel.
    Dialog reward = dialog(host, "RewardVideoPanel", garage, {700, 420});
    coinIcon(host, *reward.card, {0.5f, 1}, {96, 96}, {-270, -92}, 3);
    auto& headline = label(host, "RewardHeadline", *reward.card, {0.5f, 1}, {520, 96}, {50, -92},
                           "WATCH Short Video to Earn Free Coins", 34, kYellow);
    headline.wrap = true;
    auto& info2 = label(host, "RewardInfo", *reward.card, {0.5f, 0.5f}, {620, 70}, {0, 20},
                        "Not Enough Coins? No Problem. You can have some free.", 26, kWhite, false);
    info2.wrap = true;
    auto& loading = label(host, "RewardLoading", *reward.card, {0.5f, 0.5f}, {400, 44}, {0, -40},
                          "LOADING AD . . .", 28, kSoftText);
    loading.gameObject().addComponent<game::AttentionPulse>().amplitude = 0.12f;
    auto& video = button(host, "BtnVideo", *reward.card, {0.5f, 0}, {300, 76}, {-150, 66},
                         "WATCH VIDEO", kGo, 32);
    video.gameObject().addComponent<game::AttentionPulse>();
    auto& close =
        button(host, "BtnClose", *reward.card, {0.5f, 0}, {220, 76}, {190, 66}, "CLOSE", kGrey, 32);
    focusFirst(*reward.root, video);
    auto& offer = reward.root->addComponent<game::RewardVideoPanel>();
    offer.BtnClose = &close;
    offer.closeButton = close.gameObject().findChild("Caption")->getComponent<eng::Label>();
    offer.BtnVideo = &video;
    offer.text = &headline;
    offer.infotext = &info2;
    offer.animator = &loading.gameObject();
    eng::GameObject* rewardRoot = reward.root;
    eng::GameObject* shortRoot = shortOfCoins.root;
    onClick(freeCoins, [rewardRoot] { show(rewardRoot, true); });
    onClick(closeShort, [shortRoot] { show(shortRoot, false); });
    onClick(shortFree, [shortRoot, rewardRoot] {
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
    selection.buyPopUp = popup.root;
    selection.ModeSelection = ctx.modeSelection;
    selection.bikeSelectionPanel = firstPanel;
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
    selection.Update1Price = prices[0];
    selection.Update2Price = prices[1];
    selection.Update3Price = prices[2];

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
