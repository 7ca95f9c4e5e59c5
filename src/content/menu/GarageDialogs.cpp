// The garage's dialogs: the purchase popup and its acknowledgement, not enough coins, and the
// rewarded-video panel.

#include "content/menu/GarageParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/garage/buyPopUP.h"
#include "game/offers/AttentionPulse.h"
#include "game/offers/RewardVideoPanel.h"

#include <utility>

namespace content::menu::garage {

// Builds modal dialogs under the garage screen, each a card filled with widgets and then wired in
// one of three ways. The purchase buttons pass their own object to buyPopUP::OnClickGG, the
// short-of-coins buttons go back to the caller without handlers, and the video panel's widgets are
// handed to its RewardVideoPanel component. The garage's buy and play buttons must already exist,
// because both purchase dialogs keep pointers to them.
eng::GameObject& buildPurchaseDialogs(eng::FrameHost& host, eng::GameObject& garage,
                                      eng::Button& buyButton, eng::Button& playButton) {
    Dialog popup = dialog(host, "BuyPopup", garage, {560, 300});
    label(host, "PopupTitle", *popup.card, {0.5f, 1}, {500, 56}, {0, -55}, "BUY THIS BIKE?", 40);
    coinIcon(host, *popup.card, {0.5f, 0.5f}, {52, 52}, {-90, 12});
    // Starts empty, since no price is known while the screen is being built; the popup's component
    // receives the label as costText.
    auto& cost = leftLabel(host, "costText", *popup.card, {0.5f, 0.5f}, {220, 60}, {60, 12}, "", 50,
                           kYellow);
    auto& yes = button(host, "Yes", *popup.card, {0.5f, 0}, {200, 70}, {-120, 62}, "YES", kGo);
    auto& no = button(host, "No", *popup.card, {0.5f, 0}, {200, 70}, {120, 62}, "NO", kStop);
    // The acknowledgement is parented to the garage and not to the popup, so it can stay on screen
    // once the popup is hidden.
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
    // The acknowledgement has its own buyPopUP, whose dialog reference is the very object it sits
    // on. It has no price to show, so costText stays unset here.
    auto& ackLogic = ack.root->addComponent<game::buyPopUP>();
    ackLogic.PurchaseAcknowledgeDialog = ack.root;
    ackLogic.buyButton = &buyButton.gameObject();
    ackLogic.playButton = &playButton.gameObject();
    // YES and NO share the popup's component while OK goes to the acknowledgement's. The handler
    // is given the clicked object, which is what tells YES from NO.
    for (auto [b, logic] :
         {std::pair{&yes, &popupLogic}, std::pair{&no, &popupLogic}, std::pair{&ok, &ackLogic}}) {
        // The lambda outlives this loop, so it copies these two references instead of holding the
        // loop's variables. Both are tested at click time, and the click does nothing if either is
        // empty.
        eng::Ref<game::buyPopUP> handler(logic);
        eng::Ref<eng::GameObject> self(&b->gameObject());
        onClick(*b, [handler, self] {
            if (handler && self) handler->OnClickGG(*self);
        });
    }
    return *popup.root;
}

ShortOfCoins buildShortOfCoins(eng::FrameHost& host, eng::GameObject& garage) {
    Dialog shortOfCoins = dialog(host, "InsufficientDialog", garage, {620, 320});
    label(host, "InsufficientTitle", *shortOfCoins.card, {0.5f, 1}, {560, 56}, {0, -58},
          "NOT ENOUGH COINS", 42, kYellow);
    auto& hint = label(host, "InsufficientText", *shortOfCoins.card, {0.5f, 0.5f}, {540, 80},
                       {0, 15}, "Collect coins on the road, or watch a short video for free coins.",
                       26, kWhite, false);
    // Lets the sentence break across lines inside its 540 by 80 box.
    hint.wrap = true;
    auto& closeShort = button(host, "CloseInsufficient", *shortOfCoins.card, {0.5f, 0}, {220, 68},
                              {-130, 62}, "OK", kGrey);
    auto& shortFree = button(host, "InsufficientFreeCoins", *shortOfCoins.card, {0.5f, 0},
                             {240, 68}, {130, 62}, "FREE COINS", kGo, 30);

    // Keys start on OK, so a plain confirm dismisses the dialog. Neither button has a click
    // handler yet: FREE COINS must also open the video panel, which the garage builder creates
    // after this dialog, so the caller attaches both.
    focusFirst(*shortOfCoins.root, closeShort);
    return {shortOfCoins.root, &closeShort, &shortFree};
}

eng::GameObject& buildRewardVideo(eng::FrameHost& host, eng::GameObject& garage) {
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
    // The loading text has its pulse amplitude set to 0.12, while the video button below keeps the
    // component's default.
    loading.gameObject().addComponent<game::AttentionPulse>().amplitude = 0.12f;
    auto& video = button(host, "BtnVideo", *reward.card, {0.5f, 0}, {300, 76}, {-150, 66},
                         "WATCH VIDEO", kGo, 32);
    video.gameObject().addComponent<game::AttentionPulse>();
    auto& close =
        button(host, "BtnClose", *reward.card, {0.5f, 0}, {220, 76}, {190, 66}, "CLOSE", kGrey, 32);
    focusFirst(*reward.root, video);
    auto& offer = reward.root->addComponent<game::RewardVideoPanel>();
    offer.BtnClose = &close;
    // Relies on button() naming its text child "Caption" and putting a Label on it. The result of
    // the lookup is used directly, so renaming that child means changing this line too.
    offer.closeButton = close.gameObject().findChild("Caption")->getComponent<eng::Label>();
    offer.BtnVideo = &video;
    offer.text = &headline;
    offer.infotext = &info2;
    // Takes the label's whole object, so hiding or showing it covers the text and its pulse
    // together.
    offer.animator = &loading.gameObject();
    return *reward.root;
}

}  // namespace content::menu::garage
