// The item shop: a small 3D stage with its own camera. Its buttons are quads with box colliders
// that the shop finds by casting rays through the pointer; each has a released and a pressed
// picture painted in code.

#include "content/Palette.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/ShopScreenGate.h"
#include "content/menu/ShopStage.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/TextMesh3D.h"
#include "game/shop/PurchaseItems.h"
#include "game/shop/store.h"

#include <string>
#include <utility>
#include <vector>

namespace content::menu {

namespace {

// Far from the other stages and from anything the scene camera sees.
constexpr glm::vec3 kShopOrigin{-3000.0f, 0.0f, 0.0f};
constexpr glm::vec4 kNitroBlue{0.18f, 0.48f, 0.92f, 1.0f};
constexpr glm::vec4 kMagnetRed{0.85f, 0.22f, 0.18f, 1.0f};
constexpr glm::vec4 kGold = palette::kCoinGold;
constexpr glm::vec4 kSoft{0.78f, 0.82f, 0.9f, 1.0f};

constexpr glm::vec4 kWarning{1.0f, 0.42f, 0.36f, 1.0f};

// Index 0 is the released picture and index 1 the pressed one. The builder below relies on this
// order when it puts entry 0 on each button.
std::vector<std::shared_ptr<eng::Texture>> pictures(glm::vec4 color) {
    return {buttonPicture(color, false), buttonPicture(color, true)};
}

// Says why a BUY did nothing: the button shakes briefly and a line reads "Not enough coins" for
// a moment. Menus run on real time, and so does this.
class ShopFeedback : public eng::Component {
  public:
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr double kShakeSeconds = 0.35;
    static constexpr glm::vec3 kShake{0.12f, 0.04f, 0.0f};

    eng::Ref<eng::GameObject> notice;
    std::vector<eng::Ref<eng::GameObject>> buttons;

    // Resting places are read once, from the buttons listed at that moment. A button added to the
    // list later has no entry in home_ and would never shake.
    void awake() override {
        for (auto& b : buttons)
            if (b) home_.push_back({b, b->transform().localPosition()});
    }

    // Shows the notice and restarts its two seconds whatever the name is; only a button whose
    // object name equals it shakes. With no tweener running, the notice still appears.
    void refuse(const std::string& name) {
        if (auto* n = notice.get()) n->setActive(true);
        shownFor_ = 0.0;
        auto* tweener = eng::Tweener::current();
        for (auto& [button, home] : home_) {
            if (!button || button->name() != name) continue;
            if (tweener) {
                // A second refusal during a shake must not start from a displaced position.
                // Stopping the old tween and restoring the resting place first keeps quick
                // repeated presses from making the button drift.
                tweener->stop(shake_);
                button->transform().setLocalPosition(home);
                shake_ = tweener->shakePosition(*button, kShake,
                                                {.duration = kShakeSeconds, .useRealTime = true});
            }
        }
    }

    void update() override {
        auto* n = notice.get();
        if (!n || !n->activeSelf()) return;
        // Counts only while the notice is up. A refusal at 1.5 seconds sets the count back to
        // zero, so the line stays for another full two seconds.
        shownFor_ += host().clock().unscaledDelta;
        if (shownFor_ >= kNoticeSeconds) n->setActive(false);
    }

    // Updates stop while the shop is hidden, so a notice left up would still be there at the next
    // visit. Hiding it here makes the shop open without it.
    void onDisable() override {
        if (auto* n = notice.get()) n->setActive(false);
    }

  private:
    std::vector<std::pair<eng::Ref<eng::GameObject>, glm::vec3>> home_;
    eng::TweenId shake_ = 0;
    double shownFor_ = 0.0;
};

}  // namespace

// Builds the stage under one root, hands the finished objects to the controller, then hides the
// root and publishes it as ctx.store. The main menu and the canvas must already be in the context,
// since both are copied from it here.
void buildShopScreens(MenuSceneContext& ctx) {
    eng::FrameHost& host = ctx.host;
    ShopStage stage = makeShopStage(host, "ItemShop", kShopOrigin, {0.10f, 0.16f, 0.30f, 1.0f},
                                    {0.03f, 0.04f, 0.08f, 1.0f});
    eng::GameObject& root = *stage.root;
    root.addComponent<game::store>();
    // Added before the buttons because their captions are made from its NitrousCost and
    // MagnetCost. The captions are fixed text, so a cost changed after this build would not show
    // on them.
    auto& shop = root.addComponent<game::PurchaseItems>();
    shop.Cam = stage.camera;
    backKey(root, stage.camera, shop);
    shop.mainmenu = ctx.mainMenu;
    shop.Storemenu = &root;

    stageText(host, "ShopTitle", root, {0.0f, 2.85f, 0}, "ITEM SHOP", 0.62f, kGold);
    stageText(host, "ShopHint", root, {0.0f, 2.3f, 0}, "Power-ups for your next ride", 0.26f,
              kSoft);

    // Nitrous card.
    stageCard(host, "NitrousCard", root, {-2.2f, 0.05f, 0.1f}, {3.9f, 3.8f},
              {0.12f, 0.16f, 0.26f, 0.92f});
    // Depth orders the layers: the camera looks from negative z, so the card at 0.1 lies behind
    // the icon at 0, and the texts at -0.02 lie in front.
    stagePicture(host, "NitrousIcon", root, {-2.2f, 1.2f, 0}, {1.2f, 1.2f}, nitrousPicture());
    stageText(host, "NitrousName", root, {-2.2f, 0.4f, -0.02f}, "NITROUS", 0.44f);
    stageText(host, "NitrousOwned", root, {-2.95f, -0.3f, -0.02f}, "OWNED", 0.26f, kSoft);
    auto& nitroCount =
        stageText(host, "NitrousCountTxt", root, {-1.75f, -0.3f, -0.02f}, "0", 0.5f, kGold);
    auto& buyNitrous = stageButton(host, "BuyNitrous", root, {-2.2f, -1.3f, 0}, {3.0f, 0.95f},
                                   buttonPicture(kNitroBlue, false),
                                   "BUY  " + std::to_string(shop.NitrousCost) + " COINS", 0.32f);

    // Magnet card.
    stageCard(host, "MagnetCard", root, {2.2f, 0.05f, 0.1f}, {3.9f, 3.8f},
              {0.12f, 0.16f, 0.26f, 0.92f});
    stagePicture(host, "MagnetIcon", root, {2.2f, 1.2f, 0}, {1.2f, 1.2f}, magnetPicture(true));
    stageText(host, "MagnetName", root, {2.2f, 0.4f, -0.02f}, "MAGNET", 0.44f);
    stageText(host, "MagnetHint", root, {2.2f, 0.02f, -0.02f}, "+1 SECOND OF MAGNET EACH", 0.2f,
              kSoft);
    eng::GameObject* indicators[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Centres four slots on the card's x of 2.2, 0.62 apart: i = 0 to 3 gives 1.27, 1.89, 2.51
        // and 3.13.
        const glm::vec3 at{2.2f + (i - 1.5f) * 0.62f, -0.42f, 0.0f};
        stagePicture(host, ("MagnetSlot" + std::to_string(i + 1)).c_str(), root,
                     at + glm::vec3(0, 0, 0.02f), {0.55f, 0.55f}, magnetPicture(false));
        // The lit magnet sits 0.03 nearer the camera than its grey slot and has the same size and
        // outline, so activating it covers the slot without hiding or changing that one.
        indicators[i] =
            &stagePicture(host, ("MagnetPower" + std::to_string(i + 1)).c_str(), root,
                          at - glm::vec3(0, 0, 0.01f), {0.55f, 0.55f}, magnetPicture(true))
                 .gameObject();
        indicators[i]->setActive(false);
    }
    auto& buyMagnet = stageButton(host, "BuyMagnet", root, {2.2f, -1.3f, 0}, {3.0f, 0.95f},
                                  buttonPicture(kMagnetRed, false),
                                  "BUY  " + std::to_string(shop.MagnetCost) + " COINS", 0.32f);

    // Leaving.
    auto& back = stageButton(host, "BackBtn", root, {-3.4f, -2.85f, 0}, {2.0f, 0.8f},
                             buttonPicture(kButtonGrey, false), "BACK");
    stageButton(host, "OkayBtn", root, {3.4f, -2.85f, 0}, {2.0f, 0.8f},
                buttonPicture(kButtonGreen, false), "OKAY");

    shop.NitrousCountTxt = &nitroCount;
    shop.MagnetPower1 = indicators[0];
    shop.MagnetPower2 = indicators[1];
    shop.MagnetPower3 = indicators[2];
    shop.MagnetPower4 = indicators[3];
    shop.BuyNitrousRender = &buyNitrous;
    shop.BuyMagnetRender = &buyMagnet;
    shop.BackRender = &back;
    shop.BuyNitrousTexture = pictures(kNitroBlue);
    shop.BuyMagnetTexture = pictures(kMagnetRed);
    shop.BackTexture = pictures(kButtonGrey);
    // Each button was built with a picture of its own; this swaps in the released picture from the
    // controller's list, so the material and the list share one texture from the start.
    buyNitrous.material()->setMainTexture(shop.BuyNitrousTexture[0]);
    buyMagnet.material()->setMainTexture(shop.BuyMagnetTexture[0]);
    back.material()->setMainTexture(shop.BackTexture[0]);

    // What a refused BUY says.
    auto& notice = stageText(host, "ShopNotice", root, {0.0f, -2.85f, -0.02f}, "Not enough coins",
                             0.34f, kWarning);
    notice.gameObject().setActive(false);
    auto& feedback = root.addComponent<ShopFeedback>();
    feedback.notice = &notice.gameObject();
    // The names of these two objects, BuyNitrous and BuyMagnet, are what refuse compares with, so
    // renaming a button also means changing the name passed to shortOfCoins.
    feedback.buttons = {&buyNitrous.gameObject(), &buyMagnet.gameObject()};
    eng::Ref<ShopFeedback> feedbackRef(&feedback);
    shop.shortOfCoins = [feedbackRef](const std::string& button) {
        if (auto* f = feedbackRef.get()) f->refuse(button);
    };

    // The gate sits on the shop's root and switches the controller component, not the object.
    // Deactivating the root instead would stop the gate's own updates, and nothing here would
    // bring the shop back.
    auto& gate = root.addComponent<ShopScreenGate>();
    gate.canvas = ctx.canvas;
    gate.camera = stage.camera;
    gate.shop = &shop;
    // The garage's coin screens, made before the shop.
    for (const char* name : {"CoinPacks", "FreeCoinsPromotion"}) {
        // A name that is not found is skipped silently. If one of these screens is renamed, the
        // shop would stay live behind it.
        if (auto* o = host.findAny(name)) gate.stages.emplace_back(o);
    }

    root.setActive(false);
    ctx.store = &root;
}

}  // namespace content::menu
