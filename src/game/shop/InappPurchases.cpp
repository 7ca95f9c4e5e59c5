/*
 * Polls for a released button each frame and acts on the name of the object hit: the pack names
 * write a log line, and BACK swaps this screen for the garage. Activation records the frame
 * number, which the polling passes on so that the opening click is ignored.
 */
#include "game/shop/InappPurchases.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/shop/PointerRay.h"

#include <string>

namespace game {

void InappPurchases::bind(eng::Binder<InappPurchases>& b) {
    b.getter("bikeSelectionMenu", [](InappPurchases& s) {
        return s.bikeSelectionMenu ? s.bikeSelectionMenu->name() : std::string();
    });
}

void InappPurchases::onEnable() {
    openedFrame_ = host().clock().frameCount;
}

void InappPurchases::update() {
    // The name is empty when nothing was pressed, and then no branch matches.
    const std::string name = releasedButtonName(*this, uiCamera.get(), kRayLength, openedFrame_);
    if (name == "buy1") {
        eng::logger("shop")->info("Clicked on Buy 1");
    } else if (name == "buy2") {
        eng::logger("shop")->info("Clicked on Buy 2");
    } else if (name == "buy3") {
        eng::logger("shop")->info("Clicked on Buy 3");
    } else if (name == "BACK") {
        goBack();
    }
}

void InappPurchases::goBack() {
    // Without a garage reference this screen still closes.
    if (auto* menu = bikeSelectionMenu.get()) menu->setActive(true);
    gameObject().setActive(false);
}

}  // namespace game
