#include "game/hud/UIControl.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/ride/GamePlayController.h"

namespace game {

eng::Ref<UIControl> UIControl::Static;
bool UIControl::isBrakesOn = false;

void UIControl::bind(eng::Binder<UIControl>& b) {
    b.instance("Static", &Static);
    b.value("isBrakesOn", &isBrakesOn);
    b.value("neddleIndex", &UIControl::neddleIndex);
    b.getter("ControlType", [](UIControl& u) { return u.GetControllType(); });
}

void UIControl::onEnable() {
    Static.reset(this);
    if (auto* director = host().findObjectOfType<GamePlayController>()) {
        director->gameObject().sendMessage("OnGameStart");
    } else {
        eng::logger("hud")->error("ride start: no run director in the scene");
    }
}

int UIControl::GetControllType() const {
    if (auto* store = eng::current<eng::SettingsStore>()) return store->getInt("ControlType", 2);
    return 2;
}

}  // namespace game
