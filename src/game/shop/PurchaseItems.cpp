/*
 * Turns pointer releases and presses into shop actions: a ray goes through the pointer, and the
 * name of the object it hits is compared with the button names. A release restores the released
 * pictures and may buy or leave; a press only gives feedback. A purchase reads its count from the
 * progress store and the balance from the wallet, writes both in one transaction, then refreshes
 * the shown count. Leaving takes two steps: goBack raises a flag and lateUpdate acts on it.
 */
#include "game/shop/PurchaseItems.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh3D.h"
#include "game/audio/SoundController.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/TotalCoins.h"
#include "game/shop/PointerRay.h"

namespace game {

namespace {

// Puts picture `index` of `pictures` on the button's surface.
void showPicture(const eng::Ref<eng::MeshRenderer>& surface,
                 const std::vector<std::shared_ptr<eng::Texture>>& pictures, std::size_t index) {
    // A button with a short picture list keeps its look: with one picture, index 1 fails the size
    // check and the surface is left alone.
    auto* r = surface.get();
    if (!r || index >= pictures.size() || !r->material()) return;
    r->material()->setMainTexture(pictures[index]);
}

void playClick() {
    if (auto* sound = SoundController::Static.get()) sound->swithAudioSources(sound->clickSound);
}

}  // namespace

void PurchaseItems::bind(eng::Binder<PurchaseItems>& b) {
    b.value("hitObjName", &PurchaseItems::hitObjName);
    b.value("NitrousCost", &PurchaseItems::NitrousCost);
    b.value("MagnetCost", &PurchaseItems::MagnetCost);
    b.getter("NitrousCountTxt", [](PurchaseItems& p) {
        return p.NitrousCountTxt ? p.NitrousCountTxt->text : std::string();
    });
}

void PurchaseItems::start() {
    showNitrous(progressStore().getInt(keys::kNitrousCount, keys::kNitrousCountDefault));
    showMagnets(progressStore().getInt(keys::kMagnetCount, keys::kMagnetCountDefault));
}

void PurchaseItems::onEnable() {
    // update compares this with the current frame to ignore the opening click. Clearing leaving_
    // as well keeps a BACK that was still pending when the shop was disabled from closing it right
    // after it reopens.
    openedFrame_ = host().clock().frameCount;
    leaving_ = false;
}

void PurchaseItems::goBack() {
    leaving_ = true;
}

void PurchaseItems::lateUpdate() {
    if (!leaving_) return;
    // Cleared first, so the swap happens once per BACK and not again on later frames.
    leaving_ = false;
    if (auto* m = mainmenu.get()) m->setActive(true);
    if (auto* s = Storemenu.get()) s->setActive(false);
}

void PurchaseItems::showNitrous(int count) {
    if (auto* t = NitrousCountTxt.get()) t->text = std::to_string(count);
}

void PurchaseItems::showMagnets(int count) {
    // A count outside 0..4 (a damaged store) leaves the indicators as they are.
    if (count < 0 || count > kMaxMagnets) return;
    const eng::Ref<eng::GameObject>* indicators[] = {&MagnetPower1, &MagnetPower2, &MagnetPower3,
                                                     &MagnetPower4};
    // Sets every indicator on each call, so the display also follows a falling count: with 2,
    // those at 0 and 1 go on and those at 2 and 3 go off.
    for (int i = 0; i < kMaxMagnets; ++i) {
        if (auto* o = indicators[i]->get()) o->setActive(i < count);
    }
}

void PurchaseItems::update() {
    const auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    if (host().clock().frameCount == openedFrame_) return;
    if (input->pointerUp()) {
        // All three are restored wherever the pointer was let go, so a button pressed and then
        // dragged off does not keep its pressed picture.
        showPicture(BuyNitrousRender, BuyNitrousTexture, 0);
        showPicture(BuyMagnetRender, BuyMagnetTexture, 0);
        showPicture(BackRender, BackTexture, 0);
        if (auto hit = pointerRay(Cam.get(), *input)) {
            // A ray that hits nothing leaves the previous name in place; a hit without an object
            // clears it.
            hitObjName = hit->gameObject ? hit->gameObject->name() : std::string();
            bool skipRest = false;
            onRelease(hitObjName, skipRest);
            if (skipRest) return;
        }
    }
    if (input->pointerDown()) {
        auto hit = pointerRay(Cam.get(), *input);
        if (!hit || !hit->gameObject) return;
        const std::string& name = hit->gameObject->name();
        if (name == "BuyNitrous") {
            playClick();
            showPicture(BuyNitrousRender, BuyNitrousTexture, 1);
        } else if (name == "BackBtn") {
            showPicture(BackRender, BackTexture, 1);
        } else if (name == "BuyMagnet") {
            playClick();
            showPicture(BuyMagnetRender, BuyMagnetTexture, 1);
        }
    }
}

bool PurchaseItems::buyNitrous() {
    auto* wallet = TotalCoins::staticInstance.get();
    const int count = progressStore().getInt(keys::kNitrousCount, keys::kNitrousCountDefault);
    if (count >= kMaxNitrous) return false;
    if (!wallet) {
        eng::logger("shop")->warn("no wallet on the screen: nitrous is not sold");
        return false;
    }
    // The price may use up the whole balance: at a cost of 200, exactly 200 coins are enough and
    // 199 are not.
    if (wallet->getCoinCount() < NitrousCost) return false;
    // The item and its price are one purchase: a crash between the two writes must neither give
    // the item away nor take the coins for nothing.
    progressStore().transaction([&] {
        progressStore().setInt(keys::kNitrousCount, count + 1);
        wallet->deductCoins(NitrousCost);
    });
    showNitrous(count + 1);
    return true;
}

bool PurchaseItems::buyMagnet() {
    auto* wallet = TotalCoins::staticInstance.get();
    const int count = progressStore().getInt(keys::kMagnetCount, keys::kMagnetCountDefault);
    if (!wallet) {
        eng::logger("shop")->warn("no wallet on the screen: magnets are not sold");
        return false;
    }
    // Owning 3 still allows a sale, which lights the fourth indicator; 4 is more than 3 and is
    // refused whatever the balance.
    if (wallet->getCoinCount() < MagnetCost || count > kMaxMagnets - 1) return false;
    eng::logger("shop")->info("Magnet activated");
    progressStore().transaction([&] {
        progressStore().setInt(keys::kMagnetCount, count + 1);
        wallet->deductCoins(MagnetCost);
    });
    showMagnets(count + 1);
    return true;
}

void PurchaseItems::tellIfShortOf(int cost, const std::string& button) {
    auto* wallet = TotalCoins::staticInstance.get();
    // Needs a listener and a wallet as well as a low balance, so a refusal for want of a wallet is
    // only logged.
    if (shortOfCoins && wallet && wallet->getCoinCount() < cost) shortOfCoins(button);
}

void PurchaseItems::onRelease(const std::string& name, bool& skipRest) {
    if (name == "BuyNitrous") {
        const int count = progressStore().getInt(keys::kNitrousCount, keys::kNitrousCountDefault);
        // A full tank of nitrous ends this frame's handling of the release.
        if (count >= kMaxNitrous) {
            skipRest = true;
            return;
        }
        if (!buyNitrous()) tellIfShortOf(NitrousCost, name);
    } else if (name == "BuyMagnet") {
        eng::logger("shop")->info("hit Obj");
        // Read before the sale so the reason for a refusal can be told apart: with 4 owned the
        // test 4 <= 3 fails and shortOfCoins is not called, even if the wallet is low too.
        const int count = progressStore().getInt(keys::kMagnetCount, keys::kMagnetCountDefault);
        if (!buyMagnet() && count <= kMaxMagnets - 1) tellIfShortOf(MagnetCost, name);
    } else if (name == "BackBtn") {
        goBack();
    }
    // "OkayBtn" and any other name: nothing.
}

}  // namespace game
