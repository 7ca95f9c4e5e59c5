// The garage, its coin screens and the item shop as the menu scene builds them: the names the
// handlers dispatch on, the wiring of the buttons, the showcase drive-in, and the item shop
// staying quiet behind the other screens. The last test loads the whole menu scene.
#include "content/ride/CoreRideTestSupport.h"

#include "content/Content.h"
#include "content/menu/MenuScene.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/garage/BIKESelection.h"
#include "game/garage/BikeMove.h"
#include "game/garage/BikeSelectionPanel.h"
#include "game/garage/WheleRotation.h"
#include "game/menus/MainMenu.h"
#include "game/offers/RewardVideoPanel.h"
#include "game/progress/TotalCoins.h"
#include "game/shop/PurchaseItems.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <set>
#include <string>

namespace content::test {
namespace {

using menu::MenuSceneContext;

// Each test seeds the store and the statics first and then calls build(), because the screens take
// in the balance and the selected bike as they are made. Until build() has run, ctx and garage are
// null, so selection(), press() and openGarage() cannot be used.
class GarageScreens : public ::testing::Test {
  protected:
    CoreRideHost ride;
    // Declared after ride, so it is destroyed before the host it was built on.
    std::unique_ptr<MenuSceneContext> ctx;
    eng::GameObject* garage = nullptr;

    // The wallet instance and the label hook are statics that outlive a test, so each test starts
    // by clearing the first and installing the second. The hook ignores an object that has no
    // Label.
    GarageScreens() {
        eng::Screen::reset();
        game::TotalCoins::staticInstance.reset();
        game::TotalCoins::setLabelText = [](eng::GameObject& o, const std::string& text) {
            if (auto* l = o.getComponent<eng::Label>()) l->text = text;
        };
    }
    // This body runs before the members are destroyed, so the statics are let go while the host
    // and its wallet still exist.
    ~GarageScreens() override {
        game::TotalCoins::staticInstance.reset();
        game::TotalCoins::setLabelText = nullptr;
    }

    // The garage and the shop on a canvas with stand-ins for the screens the menu scene makes.
    void build() {
        auto& host = ride.host;
        ctx = std::make_unique<MenuSceneContext>(MenuSceneContext{host});
        host.beginBuild();
        auto& camObject = host.createObject("MenuCamera");
        camObject.setTag("MainCamera");
        ctx->camera = &camObject.addComponent<eng::Camera>();
        auto& canvas = host.createObject("MenuCanvas");
        canvas.addComponent<eng::Canvas>();
        canvas.addComponent<eng::UiRect>();
        ctx->canvas = &canvas;
        auto& walletObject = host.createObject("Wallet");
        ctx->wallet = &walletObject.addComponent<game::TotalCoins>();
        ctx->wallet->coinsTxt = &host.createObject("coinsTxt", &walletObject);
        ctx->wallet->coinsTxt->addComponent<eng::Label>();
        // The main menu stays active while the other three are switched off below, so a test
        // starts as if the main menu were up; openGarage() has to hide it.
        ctx->mainMenu = &menu::fullScreen(host, "MainMenuScreen", canvas);
        ctx->modeSelection = &menu::fullScreen(host, "ModeSelection", canvas);
        ctx->controlDial = &menu::fullScreen(host, "ControlDial", canvas);
        ctx->vrControlDial = &menu::fullScreen(host, "VRControlDial", canvas);
        for (auto* o : {ctx->modeSelection, ctx->controlDial, ctx->vrControlDial})
            o->setActive(false);
        menu::buildGarageScreens(*ctx);
        menu::buildShopScreens(*ctx);
        host.endBuild();
        garage = ctx->garage;
        ride.frames(1);
    }
    // Reaches inactive objects too, and throws when the name is missing, so callers use the result
    // without a null check. The root matters where names repeat: several upgrade panels have their
    // own "Price".
    eng::GameObject& find(eng::GameObject& root, const std::string& name) const {
        return part(root, name);
    }
    game::BIKESelection& selection() const { return *garage->getComponent<game::BIKESelection>(); }
    // Searches only under the canvas and calls the button directly, so it shows the wiring but not
    // whether a pointer could reach the button. The buttons of the 3D stages are not found here;
    // they need clickAt(). A failed ASSERT leaves this helper, not the calling test.
    void press(const std::string& name) {
        auto* b = find(*ride.host.findAny("MenuCanvas"), name).getComponent<eng::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->press();
        ride.frames(1);
    }
    // Switches the screens by hand instead of going through the main menu's handler. The frame
    // lets the garage bring up its showcase.
    void openGarage() {
        ctx->mainMenu->setActive(false);
        garage->setActive(true);
        ride.frames(1);
    }
    // A pointer click on a world object as the camera sees it.
    void clickAt(const eng::Camera& cam, const eng::GameObject& target) {
        const glm::vec3 s = cam.worldToScreenPoint(target.transform().position());
        // Screen points count up from the bottom and the pointer counts down from the top, so y is
        // flipped: in a window 720 high, a point at 100 becomes 620.
        const float y = static_cast<float>(eng::Screen::height()) - s.y;
        // A click takes two frames, one with the pointer down and one with it up at the same
        // place. The position is worked out once, before either frame moves anything.
        for (bool down : {true, false}) {
            ride.input.beginFrame(CoreRideHost::kFrame);
            ride.input.scriptPointer(s.x, y, down);
            ride.host.runFrame(CoreRideHost::kFrame);
        }
    }
    // The true takes in inactive objects, so a stage's camera can be fetched while the stage is
    // still closed. The stage must have a camera, as the result is dereferenced at once.
    static eng::Camera& stageCamera(const eng::GameObject& stage) {
        return *stage.getComponentInChildren<eng::Camera>(true);
    }
};

// The garage is still closed here: the buttons, those of its dialogs included, must exist from the
// build and not only once a screen is opened. Renaming one of these objects breaks the handler
// that dispatches on its name.
TEST_F(GarageScreens, EveryButtonTheHandlersNameIsThere) {
    build();
    for (const char* name : {"NextArrow",
                             "BackArrow",
                             "BuyBike",
                             "Back",
                             "Next",
                             "UpdateSpeed",
                             "UpdateWheel",
                             "UpdateHandling",
                             "UpgradeButton",
                             "CloseUpgrade",
                             "Yes",
                             "No",
                             "OK",
                             "CloseInsufficient",
                             "InsufficientFreeCoins",
                             "FreeCoinsButton",
                             "CoinPacksButton",
                             "PromotionButton",
                             "BtnVideo",
                             "BtnClose"}) {
        EXPECT_NE(find(*garage, name).getComponent<eng::Button>(), nullptr) << name;
    }
    for (const char* tag : {"SpeedSlider", "BrakeSlider", "HandlingSlider"}) {
        // Counted rather than looked up, so that a duplicate panel fails as surely as a missing
        // one.
        int panels = 0;
        for (auto* p : ride.host.findObjectsOfType<game::BikeSelectionPanel>(true))
            panels += p->gameObject().tag() == tag;
        EXPECT_EQ(panels, 1) << tag;
    }
    // On the 3D stages a button is a mesh with a box collider, not an eng::Button, so the collider
    // is what makes it clickable.
    auto colliderNamed = [&](eng::GameObject& stage, const char* name) {
        return find(stage, name).getComponent<eng::BoxCollider>() != nullptr;
    };
    for (const char* name : {"BuyNitrous", "BuyMagnet", "BackBtn", "OkayBtn"})
        EXPECT_TRUE(colliderNamed(*ctx->store, name)) << name;
    // This edition sells no coin packs: the screen says so and offers only BACK.
    auto& packs = *ride.host.findAny("CoinPacks");
    EXPECT_TRUE(colliderNamed(packs, "BACK"));
    // find() throws for an absent name, so the exception is the proof that no buy button was
    // built.
    for (const char* name : {"buy1", "buy2", "buy3"})
        EXPECT_THROW(find(packs, name), std::exception) << name;
    EXPECT_EQ(find(packs, "CoinPacksHint").getComponent<eng::TextMesh3D>()->text,
              "Not available in this edition");
    auto& promo = *ride.host.findAny("FreeCoinsPromotion");
    for (const char* name : {"Download", "BACK"})
        EXPECT_TRUE(colliderNamed(promo, name)) << name;
}

TEST_F(GarageScreens, TheControllerIsWiredToTheScreens) {
    build();
    auto& s = selection();
    // These compare addresses: the controller must hold the very objects in ctx, not others of the
    // same name.
    EXPECT_EQ(s.bikeSelection.get(), garage);
    EXPECT_EQ(s._showcase.get(), ctx->showcase);
    EXPECT_EQ(s.mainmenu.get(), ctx->mainMenu);
    EXPECT_EQ(s.menuObj.get(), ctx->mainMenu);
    EXPECT_EQ(s.ModeSelection.get(), ctx->modeSelection);
    EXPECT_EQ(s.controlDial.get(), ctx->controlDial);
    EXPECT_EQ(s.vrControlDial.get(), ctx->vrControlDial);
    EXPECT_EQ(s.BIKEMeshObjs.size(), 6u);
    EXPECT_EQ(s.buyButton->name(), "BuyBike");
    EXPECT_EQ(s.playButton->name(), "Next");
    EXPECT_TRUE(s.bikeSelectionPanel && s.InsufficientDialog && s.buyPopUp);
    EXPECT_TRUE(s.Update1Price && s.Update2Price && s.Update3Price);
    auto* offer = ride.host.findObjectOfType<game::RewardVideoPanel>(true);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->BtnClose && offer->BtnVideo && offer->closeButton && offer->text &&
                offer->infotext && offer->animator);
    auto* shop = ctx->store->getComponent<game::PurchaseItems>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Storemenu.get(), ctx->store);
    EXPECT_EQ(shop->mainmenu.get(), ctx->mainMenu);
    EXPECT_EQ(shop->BuyNitrousTexture.size(), 2u);
    // The size check alone would pass with one picture listed twice.
    EXPECT_NE(shop->BuyNitrousTexture[0], shop->BuyNitrousTexture[1]);
}

TEST_F(GarageScreens, TheScreenOpensOnTheSelectedBike) {
    // The index is static and is read while the screen is built, so it has to be set before
    // build().
    game::BIKESelection::BIKEIndex = 3;
    build();
    EXPECT_FALSE(garage->activeSelf());
    EXPECT_FALSE(ctx->showcase->activeSelf());
    // The texts are already filled in although the garage has not been opened yet. The space after
    // the price is part of the text.
    EXPECT_EQ(find(*garage, "BikeNameText").getComponent<eng::Label>()->text, "MODEL : Dedu-Z");
    EXPECT_EQ(find(*garage, "BikePriceText").getComponent<eng::Label>()->text, "5000 ");
    const auto& displays = selection().BIKEMeshObjs;
    // Exactly one display may be active, the one at index 3; two would stand on the turntable
    // together.
    for (std::size_t i = 0; i < displays.size(); ++i)
        EXPECT_EQ(displays[i]->activeSelf(), i == 3) << i;
}

TEST_F(GarageScreens, TheShowcaseBikeDrivesOntoTheTurntable) {
    build();
    openGarage();
    EXPECT_TRUE(ctx->showcase->activeSelf());
    auto& bike = *selection().BIKEMeshObjs[0];
    auto* move = bike.getComponent<game::BikeMove>();
    ASSERT_NE(move, nullptr);
    // The drive-in must be over within these frames; the checks below look at the resting state,
    // with the bike parked and both wheels stopped.
    ride.frames(128);
    const glm::vec3 rest = move->LastParkPostion->transform().position();
    EXPECT_LT(glm::distance(bike.transform().position(), rest), 1e-3f);
    EXPECT_EQ(move->frontSpinner->Roatespeed, 0.0f);
    EXPECT_EQ(move->backSpinner->Roatespeed, 0.0f);
    // The shown bike is in the showcase camera's view, above the bottom bar.
    const glm::vec3 s = stageCamera(*ctx->showcase).worldToViewportPoint(rest);
    // Viewport coordinates run from 0 to 1, so this keeps the bike in the middle part of the
    // width.
    EXPECT_GT(s.x, 0.3f);
    EXPECT_LT(s.x, 0.7f);
    EXPECT_GT(s.y, 0.2f);
    // A point behind the camera can still project to a plausible x and y; a positive depth rules
    // that out.
    EXPECT_GT(s.z, 0.0f);

    press("Back");
    EXPECT_TRUE(ctx->mainMenu->activeSelf());
    EXPECT_FALSE(ctx->showcase->activeSelf());
    // Leaving puts the bike back at its starting point, so the next opening can drive it in again.
    // The comparison is exact because the bike is placed there, not moved towards it.
    EXPECT_EQ(bike.transform().position(), move->FirstPosition->transform().position());
}

TEST_F(GarageScreens, BuyingABikeThroughTheButtons) {
    // Exactly the price of bike 2, so this also covers the boundary: a balance equal to the price
    // is enough, and 4500 - 4500 leaves 0.
    ride.store.setInt("TotalCoins", 4500);
    build();
    openGarage();
    press("NextArrow");
    press("NextArrow");
    EXPECT_EQ(game::BIKESelection::BIKEIndex, 2);
    press("BuyBike");
    auto& popup = find(*garage, "BuyPopup");
    ASSERT_TRUE(popup.activeSelf());
    // The leading space is part of the text the popup writes.
    EXPECT_EQ(find(popup, "costText").getComponent<eng::Label>()->text, " 4500");
    press("Yes");
    EXPECT_EQ(ride.store.getInt("isBIKE2Purchased", 0), 1);
    EXPECT_EQ(ctx->wallet->coinsTxt->getComponent<eng::Label>()->text, "0");
    ASSERT_TRUE(find(*garage, "PurchaseAcknowledge").activeSelf());
    press("OK");
    EXPECT_FALSE(find(*garage, "PurchaseAcknowledge").activeSelf());
    // An owned bike swaps the buy button for the one that goes on to the ride.
    EXPECT_FALSE(find(*garage, "BuyBike").activeSelf());
    EXPECT_TRUE(find(*garage, "Next").activeSelf());

    press("NextArrow");  // bike 3 costs 5000: not enough
    // With 0 coins left, the shortage is caught on this press, so there is no "Yes" to confirm
    // before the dialog shows.
    press("BuyBike");
    auto& shortOfCoins = find(*garage, "InsufficientDialog");
    ASSERT_TRUE(shortOfCoins.activeSelf());
    press("InsufficientFreeCoins");
    EXPECT_FALSE(shortOfCoins.activeSelf());
    EXPECT_TRUE(find(*garage, "RewardVideoPanel").activeSelf());
}

TEST_F(GarageScreens, TheUpgradeViewShowsBarsAndPrices) {
    // Just enough for one first-level upgrade, which costs 1000.
    ride.store.setInt("TotalCoins", 1000);
    build();
    openGarage();
    press("UpgradeButton");
    auto& view = find(*garage, "UpgradeView");
    ASSERT_TRUE(view.activeSelf());
    // Price and bar names repeat from panel to panel, so they are looked up under their own panel.
    auto& speedPanel = find(view, "SpeedPanel");
    EXPECT_EQ(find(speedPanel, "Price").getComponent<eng::Label>()->text, "1000");
    EXPECT_FLOAT_EQ(find(speedPanel, "Green").getComponent<eng::Image>()->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(find(speedPanel, "Yellow").getComponent<eng::Image>()->fillAmount, 0.4f);
    EXPECT_FLOAT_EQ(find(speedPanel, "Red").getComponent<eng::Image>()->fillAmount, 0.5f);
    press("UpdateSpeed");
    EXPECT_EQ(find(speedPanel, "Price").getComponent<eng::Label>()->text, "2000");
    // One upgrade moves the green bar by 0.1, from 0.3 to 0.4, where the yellow bar stood before.
    EXPECT_FLOAT_EQ(find(speedPanel, "Green").getComponent<eng::Image>()->fillAmount, 0.4f);
    // Each upgrade has its own level: buying speed leaves the brake price at its first step.
    EXPECT_EQ(find(find(view, "BrakePanel"), "Price").getComponent<eng::Label>()->text, "1000");
    press("CloseUpgrade");
    EXPECT_FALSE(view.activeSelf());
}

TEST_F(GarageScreens, TheCoinScreensLeadBackToTheGarage) {
    build();
    openGarage();
    auto& packs = *ride.host.findAny("CoinPacks");
    press("CoinPacksButton");
    EXPECT_FALSE(garage->activeSelf());
    EXPECT_FALSE(ctx->showcase->activeSelf());
    ASSERT_TRUE(packs.activeSelf());
    ride.frames(1);
    // This BACK belongs to the 3D stage, so it is clicked through that stage's camera. It must
    // bring back both the garage and its showcase.
    clickAt(stageCamera(packs), find(packs, "BACK"));
    EXPECT_FALSE(packs.activeSelf());
    EXPECT_TRUE(garage->activeSelf());
    EXPECT_TRUE(ctx->showcase->activeSelf());

    auto& promo = *ride.host.findAny("FreeCoinsPromotion");
    press("PromotionButton");
    ASSERT_TRUE(promo.activeSelf());
    ride.frames(1);
    clickAt(stageCamera(promo), find(promo, "BACK"));
    EXPECT_TRUE(garage->activeSelf());
    EXPECT_FALSE(promo.activeSelf());
}

TEST_F(GarageScreens, TheShopOnlyReactsWhenNoOtherScreenIsUp) {
    // More than the nitrous price, so that when a click buys nothing, the covering screen is the
    // reason and not the balance.
    ride.store.setInt("TotalCoins", 1000);
    build();
    auto& shopStage = *ctx->store;
    auto& cam = stageCamera(shopStage);
    auto& buyNitrous = find(shopStage, "BuyNitrous");
    // "Play" shows the shop object together with the garage.
    openGarage();
    shopStage.setActive(true);
    ride.frames(2);
    EXPECT_FALSE(cam.enabled());
    // A disabled camera still projects points, so the click lands where the button would be if the
    // shop were showing.
    clickAt(cam, buyNitrous);
    EXPECT_EQ(ride.store.getInt("NitrousCount", 0), 0);
    // The garage's "Back": the main menu covers the shop.
    press("Back");
    ride.frames(1);
    clickAt(cam, buyNitrous);
    EXPECT_EQ(ride.store.getInt("NitrousCount", 0), 0);
    // The main menu's "Store": the shop alone.
    ctx->mainMenu->setActive(false);
    ride.frames(2);
    EXPECT_TRUE(cam.enabled());
    clickAt(cam, buyNitrous);
    EXPECT_EQ(ride.store.getInt("NitrousCount", 0), 1);
    // 1000 - 200 = 800: one purchase was charged, and the two clicks behind other screens cost
    // nothing.
    EXPECT_EQ(ride.store.getInt("TotalCoins", 0), 800);
    EXPECT_EQ(find(shopStage, "NitrousCountTxt").getComponent<eng::TextMesh3D>()->text, "1");
}

// The whole menu scene, loaded as the game loads it.
TEST(MenuSceneGarage, TheSceneWiresTheGarageAndShowsTheStoredBalance) {
    CoreRideHost ride;
    // There is no fixture here, so the test clears the statics itself, before the load and again
    // at the end.
    eng::Screen::reset();
    game::AdsManagerAdmob::Instance.reset();
    game::TotalCoins::staticInstance.reset();
    // An unusual balance, so that the label can only show it by reading the store.
    ride.store.setInt("TotalCoins", 777);
    eng::SceneDirector scenes(ride.host);
    setup(scenes);
    ASSERT_TRUE(scenes.loadImmediately("MainMenu"));
    ride.frames(2);
    auto* garage = ride.host.findAny("Garage");
    ASSERT_NE(garage, nullptr);
    EXPECT_NE(garage->getComponent<game::BIKESelection>(), nullptr);
    auto* menu = ride.host.findObjectOfType<game::MainMenu>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->BIKESelection.get(), garage);
    ASSERT_TRUE(menu->storeObject);
    EXPECT_NE(menu->storeObject->getComponent<game::PurchaseItems>(), nullptr);
    auto* wallet = game::TotalCoins::staticInstance.get();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(wallet->coinsTxt);
    EXPECT_EQ(wallet->coinsTxt->getComponent<eng::Label>()->text, "777");

    // Nothing draws here, so none of the painted pictures is painted; they still have a size.
    const std::set<std::string> painted = {"ButtonPressed", "ButtonReleased", "Card",
                                           "Coin",          "Magnet",         "MagnetSlot",
                                           "Nitrous",       "StageBackdrop",  "Phone"};
    // Records which pictures were met; without it the checks would pass even if none were found.
    std::set<std::string> seen;
    auto check = [&](const std::shared_ptr<eng::Texture>& t) {
        if (!t || !painted.contains(t->name())) return;
        seen.insert(t->name());
        EXPECT_FALSE(t->ready()) << t->name() << " painted though nothing draws it";
        // A 1x1 placeholder would fail this: a picture must know its real size before it is
        // painted.
        EXPECT_GT(t->width() * t->height(), 1) << t->name();
    };
    // Inactive objects are included, since the shop and coin stages are closed when the menu
    // opens.
    for (auto* r : ride.host.findObjectsOfType<eng::MeshRenderer>(true))
        for (const auto& m : r->materials())
            if (m) check(m->mainTexture());
    for (auto* image : ride.host.findObjectsOfType<eng::Image>(true))
        check(image->texture);
    // At least six of the nine names must turn up, each counted once however many objects share
    // the picture.
    EXPECT_GE(seen.size(), 6u) << "the shop and coin screens' pictures are found";
    // The scene goes first, then the statics that would otherwise carry over into the next test.
    ride.host.unloadScene();
    game::TotalCoins::staticInstance.reset();
    game::TotalCoins::setLabelText = nullptr;
    game::AdsManagerAdmob::Instance.reset();
}

}  // namespace
}  // namespace content::test
