// The item shop: nitrous and magnets bought through boxes hit by rays from the shop's camera,
// with the stored counts, the wallet and the buttons' pressed and released pictures.
#include "ShopTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh3D.h"
#include "game/shop/PurchaseItems.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace game {
namespace {

using progresstest::snapshot;

// These points serve both as box centres and as click targets, so a button and the clicks on it
// cannot drift apart. No box is placed at `kNothing`.
constexpr glm::vec3 kNitrous{-2, 0, 10};
constexpr glm::vec3 kMagnet{2, 0, 10};
constexpr glm::vec3 kBack{0, -2, 10};
constexpr glm::vec3 kOkay{0, 2, 10};
constexpr glm::vec3 kNothing{4, 3, 10};

// Shows an object from inside a frame, as a menu button's click does.
class Opener : public eng::Component {
  public:
    eng::GameObject* target = nullptr;
    void update() override {
        // Works once per request: the target is cleared after it is shown, so a later frame does
        // not reopen an object that was closed in the meantime.
        if (target) target->setActive(true);
        target = nullptr;
    }
};

class ItemShop : public shoptest::StageTest {
  protected:
    // The build is left open on purpose. A test can still write stored counts, hide objects or add
    // boxes, and then calls `open()` to run the first frame with them in place.
    ItemShop() {
        // Made first, so it runs before the shop in every frame.
        opener = &host.createObject("MainMenuButton").addComponent<Opener>();
        mainMenu = &host.createObject("MainMenu");
        mainMenu->setActive(false);
        shopObject = &host.createObject("Store");
        shop = &shopObject->addComponent<PurchaseItems>();
        shop->Cam = camera;
        shop->mainmenu = mainMenu;
        shop->Storemenu = shopObject;
        shop->NitrousCountTxt =
            &host.createObject("NitrousCountTxt", shopObject).addComponent<eng::TextMesh3D>();
        for (std::size_t i = 0; i < 4; ++i)
            indicators[i] = &host.createObject("MagnetPower", shopObject);
        shop->MagnetPower1 = indicators[0];
        shop->MagnetPower2 = indicators[1];
        shop->MagnetPower3 = indicators[2];
        shop->MagnetPower4 = indicators[3];
        shop->BuyNitrousRender = &surface(box("BuyNitrous", kNitrous, shopObject));
        shop->BuyMagnetRender = &surface(box("BuyMagnet", kMagnet, shopObject));
        shop->BackRender = &surface(box("BackBtn", kBack, shopObject));
        box("OkayBtn", kOkay, shopObject);
        // Index 0 is the released picture and index 1 the pressed one, an order the picture checks
        // below rely on.
        for (auto* pictures :
             {&shop->BuyNitrousTexture, &shop->BuyMagnetTexture, &shop->BackTexture})
            *pictures = {eng::Texture::solid({1, 1, 1, 1}),
                         eng::Texture::solid({0.5f, 0.5f, 0.5f, 1})};
    }
    // Builds the scene and runs the shop's first frame.
    void open() {
        host.endBuild();
        step();
    }
    eng::MeshRenderer& surface(eng::GameObject& o) {
        // Each button gets a material of its own, so changing the picture of one leaves the others
        // as they are.
        return o.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(1.5f, 0.8f),
                                                 std::make_shared<eng::Material>("Button"));
    }
    std::array<bool, 4> shownIndicators() const {
        return {indicators[0]->activeSelf(), indicators[1]->activeSelf(),
                indicators[2]->activeSelf(), indicators[3]->activeSelf()};
    }
    // Comparing the returned pointers compares identity, so a check passes only for the very
    // texture that was handed to the shop.
    static std::shared_ptr<eng::Texture> picture(const eng::Ref<eng::MeshRenderer>& r) {
        return r->material()->mainTexture();
    }
    std::string countText() const { return shop->NitrousCountTxt->text; }

    Opener* opener = nullptr;
    eng::GameObject* mainMenu = nullptr;
    eng::GameObject* shopObject = nullptr;
    PurchaseItems* shop = nullptr;
    std::array<eng::GameObject*, 4> indicators{};
};

TEST_F(ItemShop, OpensShowingTheStoredCounts) {
    // Stored before `open()`, because the shop's first frame is what puts the counts on show.
    store.setInt("NitrousCount", 7);
    store.setInt("MagnetCount", 3);
    open();
    EXPECT_EQ(countText(), "7");
    EXPECT_EQ(shownIndicators(), (std::array<bool, 4>{true, true, true, false}));
}

TEST_F(ItemShop, AMagnetCountOutsideItsRangeLeavesTheIndicators) {
    store.setInt("MagnetCount", 9);
    // With the second indicator hidden beforehand, the pattern on, off, on, on matches no count
    // from 0 to 4. Finding it unchanged shows that the shop left the indicators alone instead of
    // clamping 9 to 4.
    indicators[1]->setActive(false);
    open();
    EXPECT_EQ(shownIndicators(), (std::array<bool, 4>{true, false, true, true}));
}

TEST_F(ItemShop, AThousandCoinsBuyTheFirstMagnet) {
    open();
    setCoins(1000);
    click(kMagnet);
    // The price takes the whole 1000. The default of -1 tells a stored 0 from a key that was never
    // written.
    EXPECT_EQ(store.getInt("TotalCoins", -1), 0);
    EXPECT_EQ(store.getInt("MagnetCount", -1), 1);
    EXPECT_EQ(shownIndicators(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(shop->hitObjName, "BuyMagnet");
}

TEST_F(ItemShop, AFifthMagnetIsNotSold) {
    store.setInt("MagnetCount", 4);
    open();
    // Far more than a magnet costs, so the refusal can only come from the four already owned.
    setCoins(50000);
    const auto before = snapshot(store);
    click(kMagnet);
    EXPECT_EQ(snapshot(store), before);
    EXPECT_EQ(shownIndicators(), (std::array<bool, 4>{true, true, true, true}));
}

struct NitrousCase {
    const char* name;
    // Coins and nitrous count before the click, then the same two after it, then the count text
    // expected on the screen.
    int coins, count;
    int coinsAfter, countAfter;
    const char* label;
};

class ItemShopNitrous : public ItemShop, public ::testing::WithParamInterface<NitrousCase> {};

TEST_P(ItemShopNitrous, BuysOneUnitWhenAffordableAndBelowTheLimit) {
    const auto& c = GetParam();
    store.setInt("NitrousCount", c.count);
    open();
    setCoins(c.coins);
    click(kNitrous);
    EXPECT_EQ(store.getInt("TotalCoins", -1), c.coinsAfter);
    EXPECT_EQ(store.getInt("NitrousCount", -1), c.countAfter);
    EXPECT_EQ(countText(), c.label);
    // The wallet's own display must follow the purchase as well; in the refused cases it still
    // shows the amount from `setCoins`.
    EXPECT_EQ(wallet->lastShownText, std::to_string(c.coinsAfter));
}

// One unit costs 200, so 199 coins buy nothing and 200 leave 0. With plenty, 5000 becomes 4800 and
// 41 becomes 42. At a count of 100 the purchase is refused although the coins would do. The names
// become part of the test names and so must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ItemShopNitrous,
                         ::testing::Values(NitrousCase{"ShortByOne", 199, 0, 199, 0, "0"},
                                           NitrousCase{"JustEnough", 200, 0, 0, 1, "1"},
                                           NitrousCase{"Plenty", 5000, 41, 4800, 42, "42"},
                                           NitrousCase{"AtTheLimit", 5000, 100, 5000, 100, "100"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemShop, TheBackButtonShowsItsPictureWhileHeldAndReturnsToTheMenu) {
    open();
    auto released = shop->BackTexture[0];
    auto pressed = shop->BackTexture[1];
    pointer(kBack, true);
    EXPECT_EQ(picture(shop->BackRender), pressed);
    // A frame without new pointer input, so the button counts as still held; the shop must neither
    // drop the picture nor leave yet.
    step();
    EXPECT_EQ(picture(shop->BackRender), pressed);  // held
    EXPECT_TRUE(shopObject->activeSelf());
    // Leaving happens on the release, not on the press, as the shop is still active in the check
    // before this.
    pointer(kBack, false);
    EXPECT_EQ(picture(shop->BackRender), released);
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(shopObject->activeSelf());
}

TEST_F(ItemShop, PressingTheBuyButtonsShowsTheirPressedPictures) {
    open();
    // Without coins nothing can be bought, so the pictures are tested apart from any purchase.
    setCoins(0);
    pointer(kNitrous, true);
    EXPECT_EQ(picture(shop->BuyNitrousRender), shop->BuyNitrousTexture[1]);
    EXPECT_NE(picture(shop->BuyMagnetRender), shop->BuyMagnetTexture[1]);
    pointer(kMagnet, false);  // released elsewhere: every button back to released
    EXPECT_EQ(picture(shop->BuyNitrousRender), shop->BuyNitrousTexture[0]);
    pointer(kMagnet, true);
    EXPECT_EQ(picture(shop->BuyMagnetRender), shop->BuyMagnetTexture[1]);
}

TEST_F(ItemShop, OkayMissesAndOtherObjectsDoNothing) {
    // Made without a parent, so it does not belong to the shop. Rays still hit it and its name is
    // recorded, but it matches no button.
    box("Decoration", {0, -3.5f, 10});
    open();
    // Enough for either item, so a purchase made by mistake would show up in the store comparison.
    setCoins(5000);
    const auto before = snapshot(store);
    click(kOkay);
    EXPECT_EQ(shop->hitObjName, "OkayBtn");
    click(kNothing);
    click({0, -3.5f, 10});
    EXPECT_EQ(shop->hitObjName, "Decoration");
    EXPECT_EQ(snapshot(store), before);
    EXPECT_TRUE(shopObject->activeSelf());
    EXPECT_FALSE(mainMenu->activeSelf());
}

TEST_F(ItemShop, TheReleaseThatOpensTheShopIsNotAPressInIt) {
    // Hidden before `open()`, so the shop is not active in the first frame and first wakes during
    // the release further down.
    shopObject->setActive(false);
    open();
    setCoins(5000);
    // The release that opened the shop lands on "BuyNitrous" in the very frame it opens.
    const glm::vec3 s = camera->worldToScreenPoint(kNitrous);
    // The same steps as `pointer()`. The screen point counts y from the bottom and the scripted
    // pointer from the top, hence the subtraction from the screen height.
    input.beginFrame(kStep);
    input.scriptPointer(s.x, static_cast<float>(eng::Screen::height()) - s.y, true);
    host.runFrame(kStep);
    input.beginFrame(kStep);
    input.scriptPointer(s.x, static_cast<float>(eng::Screen::height()) - s.y, false);
    // Set for the frame that carries the release, so the shop becomes active while that release is
    // still the current input.
    opener->target = shopObject;
    host.runFrame(kStep);
    ASSERT_TRUE(shopObject->activeSelf());
    EXPECT_EQ(store.getInt("NitrousCount", 0), 0);
    // A full press and release inside the open shop does buy one, which shows that the ignored
    // release left the button working.
    click(kNitrous);
    EXPECT_EQ(store.getInt("NitrousCount", 0), 1);
}

}  // namespace
}  // namespace game
