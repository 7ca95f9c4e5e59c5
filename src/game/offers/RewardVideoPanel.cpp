/*
 * Takes one video offer from idle through loading to an outcome. Activation resets and wires the
 * buttons; pressing the video button locks them and hands two callbacks to the ad manager, which
 * lead to OnFailed or OnRewarded. Closing deactivates the object, and the next activation arms the
 * offer again. Coins go straight to the TotalCoins wallet; no balance is kept here.
 */
#include "game/offers/RewardVideoPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/offers/AttentionPulse.h"
#include "game/progress/TotalCoins.h"

#include <string>

namespace game {

namespace {

void setText(const eng::Ref<eng::Label>& label, const char* value) {
    if (auto* l = label.get()) l->text = value;
}

void setInteractable(const eng::Ref<eng::Button>& button, bool on) {
    if (auto* b = button.get()) b->interactable = on;
}

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (auto* object = o.get()) object->setActive(on);
}

// Scripts get the label's string rather than the label, and an unset label reads as empty text.
std::string labelText(const eng::Ref<eng::Label>& label) {
    return label ? label->text : std::string();
}

}  // namespace

void RewardVideoPanel::bind(eng::Binder<RewardVideoPanel>& b) {
    b.method("OnFailed", &RewardVideoPanel::OnFailed);
    b.method("OnRewarded", &RewardVideoPanel::OnRewarded);
    b.getter("text", [](RewardVideoPanel& p) { return labelText(p.text); });
    b.getter("infotext", [](RewardVideoPanel& p) { return labelText(p.infotext); });
    b.getter("closeButton", [](RewardVideoPanel& p) { return labelText(p.closeButton); });
}

void RewardVideoPanel::setPulse(bool on) {
    if (auto* b = BtnVideo.get()) {
        if (auto* pulse = b->getComponent<AttentionPulse>()) pulse->setEnabled(on);
    }
}

void RewardVideoPanel::onEnable() {
    setActive(animator, false);
    if (auto* b = BtnVideo.get()) b->gameObject().setActive(true);
    if (auto* b = BtnClose.get()) {
        b->removeAllListeners();
        b->addListener([this] { close(); });
        b->interactable = true;
    }
    setPulse(true);
    setInteractable(BtnVideo, true);
    setText(infotext, "Not Enough Coins? No Problem. You can have some free.");
    if (auto* b = BtnVideo.get()) {
        // This hook runs at each activation, so earlier listeners must go first. Otherwise a
        // second opening would leave two, and one press would request two videos.
        b->removeAllListeners();
        b->addListener([this] { playVideo(); });
    }
}

void RewardVideoPanel::close() {
    setActive(animator, false);
    // Puts the offer headline back for the next opening, because onEnable sets only the hint.
    setText(text, "WATCH Short Video to Earn Free Coins");
    gameObject().setActive(false);
}

void RewardVideoPanel::playVideo() {
    setPulse(false);
    // Locked before the request goes out, so a second press cannot start another one while the
    // answer is pending.
    setInteractable(BtnVideo, false);
    setActive(animator, true);
    setInteractable(BtnClose, false);
    setText(text, "Wait.. Loading Ad for you!");
    if (auto* hint = infotext.get()) hint->gameObject().setActive(false);
    auto* ads = AdsManagerAdmob::Instance.get();
    // Without a manager no callback would ever come, so the failure is reported at once; otherwise
    // the close button would stay locked.
    if (!ads) {
        eng::logger("offers")->warn("no ad manager: the video offer fails");
        OnFailed();
        return;
    }
    // The panel may be gone (scene changed) by the time the answer comes.
    eng::Ref<RewardVideoPanel> self(this);
    // Both callbacks capture the Ref instead of `this` and resolve it only when they run.
    ads->ShowRewarded(
        [self] {
            if (auto* p = self.get()) p->OnFailed();
        },
        [self] {
            if (auto* p = self.get()) {
                p->OnRewarded();
            } else if (auto* wallet = TotalCoins::staticInstance.get()) {
                // A video watched to the end still pays, even if the panel went away.
                wallet->AddCoins(kRewardCoins);
            }
        });
}

void RewardVideoPanel::OnRewarded() {
    setPulse(false);
    setActive(animator, false);
    setInteractable(BtnVideo, false);
    setInteractable(BtnClose, true);
    // Each call credits kRewardCoins, so one watched video must lead here only once.
    if (auto* wallet = TotalCoins::staticInstance.get())
        wallet->AddCoins(kRewardCoins);
    else
        eng::logger("offers")->error("no wallet on the screen: {} coins were not credited",
                                     kRewardCoins);
    // The amount is spelled out in this text, so it has to change together with kRewardCoins.
    setText(text, "Congratulations!! You Got 1000 Coins.");
    setText(closeButton, "Done");
}

void RewardVideoPanel::OnFailed() {
    setPulse(false);
    setActive(animator, false);
    setInteractable(BtnVideo, false);
    setInteractable(BtnClose, true);
    setText(text, "No offer available right now, Try later.");
    setText(infotext, "");
    setText(closeButton, "Done");
}

void RewardVideoPanel::Done(eng::GameObject& go) {
    go.setActive(false);
}

}  // namespace game
