/*
 * Switches the ride scene between its normal and headset objects, and the UI input handlers along
 * with them. awake finds the event system object and applies the stored mode; the pause calls
 * reuse headsetSet and the handler helpers, so they can change handlers only after awake has found
 * that object. Missing objects or handlers are passed over, and the rest of the switch still
 * happens. The end-of-run calls are separate: they show a panel, then slow time or start a delayed
 * reload.
 */
#include "game/vr/vrConfig.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/TouchInputModule.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"

#include <string>

namespace game {

namespace {

auto vrLog() {
    return eng::logger("vr");
}

int setting(std::string_view key, int def) {
    auto* store = eng::current<eng::SettingsStore>();
    return store ? store->getInt(key, def) : def;
}

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (auto* p = o.get()) p->setActive(on);
}

// Every camera on the object (and below it) on or off.
void enableCamera(const eng::Ref<eng::GameObject>& o, bool on) {
    auto* p = o.get();
    if (!p) return;
    p->forEachInTree([on](eng::GameObject& g) {
        for (auto* cam : g.getComponents<eng::Camera>())
            cam->setEnabled(on);
    });
}

// One input handler of the dispatcher on or off; nothing when it is not there.
template <class Module>
void enableHandler(const eng::Ref<eng::GameObject>& events, bool on) {
    auto* o = events.get();
    if (!o) return;
    if (auto* m = o->getComponent<Module>()) m->setEnabled(on);
}

template <class Module>
bool hasHandler(const eng::Ref<eng::GameObject>& events) {
    auto* o = events.get();
    return o && o->getComponent<Module>() != nullptr;
}

}  // namespace

void vrConfig::bind(eng::Binder<vrConfig>& b) {
    b.method("vrLevelFail", &vrConfig::vrLevelFail);
    b.method("vrLevelUP", &vrConfig::vrLevelUP);
    // The HUD calls it by name with 1 for pause and 0 for resume.
    b.method("setNormalCanvasonPause", &vrConfig::setNormalCanvasonPauseValue);
}

void vrConfig::awake() {
    if (auto* events = host().findObjectOfType<eng::EventSystem>(true)) {
        eventSystem = &events->gameObject();
    } else {
        vrLog()->warn(
            "vrConfig: the scene has no UI event system; input handlers stay as they are");
    }
    const int vr = storedHeadsetSwitch();
    // Value 0 turns the navigation handler off; value 1 does so only with control type 1 and
    // otherwise leaves it as the scene set it. Any value but 1 gets the normal set.
    if (vr == 0) enableHandler<eng::NavigationInputModule>(eventSystem, false);
    if (vr == 1) {
        if (setting(keys::kControlType, keys::kControlTypeHeadsetDefault) == 1)
            enableHandler<eng::NavigationInputModule>(eventSystem, false);
        headsetSet(true);
        // Only awake touches this overlay, so it stays hidden when a paused headset run shows the
        // normal set.
        setActive(normalFrontTexture, false);
    } else {
        headsetSet(false);
        setActive(normalFrontTexture, true);
    }
}

void vrConfig::headsetSet(bool on) {
    setActive(vrCamera, on);
    // Only the camera components are switched here, so the normal camera's object stays active,
    // unlike the headset rig.
    enableCamera(normalCamera, !on);
    setActive(normalUI, !on);
    setActive(normalControls, !on);
    setActive(vrUI, on);
}

void vrConfig::setNormalCanvasonPause(bool pause) {
    if (pause) {
        headsetSet(false);
        enableHandler<eng::GazeInputModule>(eventSystem, false);
        enableHandler<eng::NavigationInputModule>(eventSystem, false);
        enableHandler<eng::PointerInputModule>(eventSystem, true);
        return;
    }
    enableHandler<eng::GazeInputModule>(eventSystem, true);
    enableHandler<eng::PointerInputModule>(eventSystem, false);
    // With control type 1, navigation comes on only if the dispatcher has no touch handler; one
    // that exists is turned off instead. With another type, navigation stays off as the pause left
    // it.
    if (setting(keys::kControlType, keys::kControlTypeHeadsetDefault) == 1) {
        if (hasHandler<eng::TouchInputModule>(eventSystem))
            enableHandler<eng::TouchInputModule>(eventSystem, false);
        else
            enableHandler<eng::NavigationInputModule>(eventSystem, true);
    }
    headsetSet(true);
}

void vrConfig::setNormalCanvasonPauseValue(float pause) {
    setNormalCanvasonPause(pause != 0.0f);
}

void vrConfig::vrLevelFail() {
    if (auto* panel = vrLevelFailobj.get()) {
        panel->setActive(true);
    } else {
        vrLog()->error("vrLevelFail: the scene gives no run-over panel");
    }
    // Applied even when there is no panel, and nothing in this class sets the scale back.
    host().setTimeScale(kFailTimeScale);
}

void vrConfig::vrLevelUP() {
    if (auto* panel = vrLevelUpobj.get()) {
        panel->setActive(true);
    } else {
        vrLog()->error("vrLevelUP: the scene gives no level-up panel");
    }
    startRoutine(reloadLater());
}

eng::Routine vrConfig::reloadLater() {
    co_await eng::seconds(kLevelUpDelay);
    // Looked up after the wait, so the scene reloaded is the one current at that moment; load gets
    // its index as text, so 2 becomes "2".
    if (auto* scenes = eng::SceneDirector::current()) {
        scenes->load(std::to_string(scenes->currentIndex()));
    } else {
        vrLog()->error("vrLevelUP: no scene director to reload the scene");
    }
}

}  // namespace game
