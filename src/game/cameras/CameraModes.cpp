/*
 * Enables either the follow camera or the first-person camera as the static fpsmode says. start
 * finds the first-person camera and applies the mode; after that the key goes through
 * SwitchCamera, which flips the flag and applies it again. In headset mode start only turns the
 * first-person view off, and fpsmode keeps its value.
 */
#include "game/cameras/CameraModes.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"

namespace game {

bool CameraModes::fpsmode = true;

void CameraModes::bind(eng::Binder<CameraModes>& b) {
    b.value("fpsmode", &fpsmode);
    b.value("DelayTimer", &CameraModes::DelayTimer);
    b.value("SpawnRate", &CameraModes::SpawnRate);
    b.method("SwitchCamera", &CameraModes::SwitchCamera);
}

bool CameraModes::headset() {
    return headsetModeOn();
}

void CameraModes::findFps() {
    eng::GameObject* tagged = host().findWithTag(kFpsTag);
    if (!tagged) {
        // The first-person view is switched off with its object while it is not used.
        for (const auto& o : host().objects()) {
            if (o->tag() == kFpsTag && o->getComponent<eng::Camera>()) {
                tagged = o.get();
                break;
            }
        }
    }
    if (tagged) FPS.reset(tagged->getComponent<eng::Camera>());
    if (!FPS) eng::logger("cameras")->warn("no camera tagged '{}'", kFpsTag);
}

// When the camera sits on this component's own object, only the camera is switched, since
// deactivating that object would take this component down too.
void CameraModes::setFps(bool on) {
    auto* c = FPS.get();
    if (!c) return;
    c->setEnabled(on);
    // The rider's view object carries its cockpit: it goes on and off with the camera.
    if (&c->gameObject() != &gameObject()) c->gameObject().setActive(on);
}

void CameraModes::apply() {
    if (auto* c = TPS.get()) c->setEnabled(!fpsmode);
    setFps(fpsmode);
}

void CameraModes::start() {
    findFps();
    if (headset()) {
        setFps(false);
        return;
    }
    apply();
}

void CameraModes::update() {
    const auto* input = eng::current<eng::ControlInput>();
    // key reports a held key, so DelayTimer alone spaces the switches: held from second 10 with
    // SpawnRate 2, C switches at 10 and again just after 12.
    if (!input || !input->key(eng::ControlInput::keyFromName("C"))) return;
    const double now = host().clock().time;
    if (now <= DelayTimer) return;
    if (!headset()) SwitchCamera();
    DelayTimer = static_cast<float>(now) + SpawnRate;
}

void CameraModes::SwitchCamera() {
    if (headset()) return;
    if (!FPS) findFps();
    fpsmode = !fpsmode;
    apply();
    eng::logger("cameras")->info("camera mode: {}", fpsmode ? "first person" : "follow");
}

}  // namespace game
