#include "game/garage/buyPopUP.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/garage/BIKESelection.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/TotalCoins.h"

#include <string>

namespace game {

int& buyPopUP::BIKECost = BIKESelection::purchaseCost;

void buyPopUP::bind(eng::Binder<buyPopUP>& b) {
    b.value("BIKECost", &BIKECost);
    b.getter("costText", [](buyPopUP& p) { return p.costText ? p.costText->text : std::string(); });
}

void buyPopUP::onEnable() {
    if (auto* label = costText.get()) label->text = " " + std::to_string(BIKECost);
}

void buyPopUP::OnClickGG(eng::GameObject& go) {
    const std::string& name = go.name();
    if (name == "Yes") {
        auto* wallet = TotalCoins::staticInstance.get();
        if (!wallet) {
            // Never hand a bike over without charging for it.
            eng::logger("garage")->warn("no wallet on the screen: bike {} is not sold",
                                        BIKESelection::BIKEIndex);
            gameObject().setActive(false);
            return;
        }
        // The bike and its price go to the store together: a crash between the two writes
        // must neither give the bike away nor take the coins for nothing.
        progressStore().transaction([wallet] {
            progressStore().setInt(keys::bikePurchasedKey(BIKESelection::BIKEIndex), 1);
            wallet->deductCoins(BIKECost);
        });
        gameObject().setActive(false);
        if (auto* ack = PurchaseAcknowledgeDialog.get()) ack->setActive(true);
    } else if (name == "No") {
        gameObject().setActive(false);
    } else if (name == "OK") {
        if (auto* b = buyButton.get()) b->setActive(false);
        if (auto* p = playButton.get()) p->setActive(true);
        gameObject().setActive(false);
    }
}

}  // namespace game
