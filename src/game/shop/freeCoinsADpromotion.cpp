/*
 * Closes the promotion screen when the released button is named BACK, bringing back the bike
 * selection menu and, unless the bike index is 0, the price tag.
 */
#include "game/shop/freeCoinsADpromotion.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/garage/BIKESelection.h"
#include "game/shop/PointerRay.h"

#include <string>

namespace game {

void freeCoinsADpromotion::bind(eng::Binder<freeCoinsADpromotion>& b) {
    b.getter("BIKESelectionMenu", [](freeCoinsADpromotion& s) {
        return s.BIKESelectionMenu ? s.BIKESelectionMenu->name() : std::string();
    });
}

void freeCoinsADpromotion::onEnable() {
    openedFrame_ = host().clock().frameCount;
}

void freeCoinsADpromotion::update() {
    const std::string name = releasedButtonName(*this, uiCamera.get(), kRayLength, openedFrame_);
    // "Download" has nothing to open yet.
    if (name == "BACK") goBack();
}

void freeCoinsADpromotion::goBack() {
    if (auto* menu = BIKESelectionMenu.get()) menu->setActive(true);
    gameObject().setActive(false);
    // With index 0 the price tag is left as it was. This still runs after the object above is
    // switched off, since deactivating it does not end the call.
    if (BIKESelection::BIKEIndex != 0) {
        if (auto* tag = pricetag.get()) tag->setActive(true);
    }
}

}  // namespace game
