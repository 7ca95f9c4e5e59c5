/*
 * Each frame moves the nitrous reserve according to one flag, isNitrousOn, and passes the result
 * on to the bike and the gauges. The press handlers only flip that flag; update() acts on it and
 * clears it when the reserve runs out. The reserve is static and carries over from one indicator
 * to the next, while the flag belongs to each instance.
 */
#include "game/hud/NitrousIndicator.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/storage/SettingsStore.h"
#include "game/hud/HudText.h"
#include "game/progress/HeadsetMode.h"
#include "game/ride/playerBIKEControl.h"

#include <algorithm>

namespace game {

eng::Ref<NitrousIndicator> NitrousIndicator::Static;
float NitrousIndicator::NitrousCount = 0.0f;

void NitrousIndicator::bind(eng::Binder<NitrousIndicator>& b) {
    b.instance("Static", &Static);
    b.value("NitrousCount", &NitrousCount);
    b.value("isNitrousOn", &NitrousIndicator::isNitrousOn);
    b.value("nitrousDecrementSpeed", &NitrousIndicator::nitrousDecrementSpeed);
    b.method("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
    b.method("timerDone", &NitrousIndicator::timerDone);
}

void NitrousIndicator::onEnable() {
    Static.reset(this);
    const bool headset = headsetModeOn();
    if (headset) isNitrousOn = false;
    if (auto* slider = VRNitroSlider.get()) slider->gameObject().setActive(headset);
}

void NitrousIndicator::update() {
    const float dt = host().deltaTime();
    if (isNitrousOn) {
        playerBIKEControl::isDoubleSpeed = kBoostFactor;
        // The upper clamp matters because refilling has no cap: from 130 units, a burning frame of
        // 0.02 s gives 129.8, which is cut to 100.
        NitrousCount = std::clamp(NitrousCount - nitrousDecrementSpeed * dt, 0.0f, kReserveCap);
    } else {
        NitrousCount += dt;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    nitrowave(isNitrousOn);
    // Comes after the burn step so that a spent reserve overrides the boost set earlier in the
    // same frame. It also lifts the initial 0 to 1 on the first update.
    if (NitrousCount <= kReserveFloor) {
        NitrousCount = kReserveFloor;
        isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    if (auto* label = txtNitro.get()) label->text = HudText::whole(NitrousCount);
    if (auto* slider = nitroSlider.get()) slider->setValue(NitrousCount, false);
    if (auto* slider = VRNitroSlider.get()) slider->setValue(NitrousCount, false);
}

void NitrousIndicator::Noslongpress(bool pressed) {
    if (pressed) isNitrousOn = true;
}

void NitrousIndicator::NoslongpressUp(bool pressed) {
    if (pressed) isNitrousOn = false;
}

void NitrousIndicator::UpdateNitrousDisplay() {}

void NitrousIndicator::ChangeTextValue(float value) {
    (void)value;
}

void NitrousIndicator::timerDone() {}

void NitrousIndicator::destroyTimer(float a, float b) {
    (void)a;
    (void)b;
    host().destroy(gameObject());
}

void NitrousIndicator::nitrowave(bool on) {
    auto* wave = NosWaveScreen.get();
    if (!wave) return;
    // Switches only on a change of state, since update() calls this every frame.
    if (on && !wave->activeSelf()) wave->setActive(true);
    if (!on && wave->activeSelf()) wave->setActive(false);
}

}  // namespace game
