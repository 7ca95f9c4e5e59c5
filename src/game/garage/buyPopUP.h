#pragma once
// The garage's purchase confirmation ("Yes" / "No") and its acknowledgement ("OK"). Each of the
// two dialogs carries one; the buttons of a dialog call its OnClickGG with themselves.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

class buyPopUP : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<buyPopUP>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::Label> costText;                        // shows the price as " 4500"
    eng::Ref<eng::GameObject> PurchaseAcknowledgeDialog;  // shown after "Yes"
    eng::Ref<eng::GameObject> buyButton;                  // the garage's "BuyBike"
    eng::Ref<eng::GameObject> playButton;                 // the garage's play button
    // The price of the bike being bought: the one the garage screen published
    // (BIKESelection::purchaseCost), under the name scripts know.
    static int& BIKECost;

    // A dialog button was pressed; its name picks the action.
    void OnClickGG(eng::GameObject& go);

    // Shows the price.
    void onEnable() override;
};

}  // namespace game
