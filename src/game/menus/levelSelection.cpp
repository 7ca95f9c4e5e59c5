/*
 * Turns button names and a script value into a stored steering scheme, a traffic mode and a change
 * of screen. Both ways out, to the ride and to the garage, deactivate this component's own object.
 * The traffic mode is a static, set before the loading panel opens.
 */
#include "game/menus/levelSelection.h"

#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"

#include <cmath>

namespace game {

int levelSelection::trafficMode = 0;

void levelSelection::bind(eng::Binder<levelSelection>& b) {
    b.value("trafficMode", &trafficMode);
    b.method("SetControlType", &levelSelection::setControlTypeByName);
}

void levelSelection::setControlTypeByName(float ct) {
    // NaN and infinity have no integer to round to, so they stop here. Halves round away from
    // zero: 1.5 becomes 2, while 0.4 becomes 0, which SetControlType ignores.
    if (std::isfinite(ct)) SetControlType(static_cast<int>(std::lround(ct)));
}

void levelSelection::SetControlType(int ct) {
    if (ct != 1 && ct != 2) return;
    if (auto* store = eng::current<eng::SettingsStore>()) store->setInt(keys::kControlType, ct);
    if (ControlPanel) ControlPanel->setActive(false);
}

void levelSelection::OnClickGG(eng::GameObject& obj) {
    const auto& name = obj.name();
    if (name == "back") {
        backToGarage();
    } else if (name == "oneway") {
        trafficMode = 0;
        startRide();
    } else if (name == "twoway") {
        trafficMode = 1;
        startRide();
    }
}

void levelSelection::startRide() {
    if (auto& panel = headsetModeOn() ? vrLoadingPanel : LoadingPanel) panel->setActive(true);
    gameObject().setActive(false);
}

void levelSelection::backToGarage() {
    if (BIKESelection) BIKESelection->setActive(true);
    gameObject().setActive(false);
}

void levelSelection::update() {
    auto* input = eng::current<eng::ControlInput>();
    if (input && input->key(eng::Key::Escape)) backToGarage();
}

}  // namespace game
