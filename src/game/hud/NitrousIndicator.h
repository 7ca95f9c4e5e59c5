#pragma once
// The nitrous reserve and its gauges. It owns the reserve: burns it while nitrous is on, refills
// it by one unit a second while it is off, applies the nitrous speed factor and switches nitrous
// off once the reserve is spent. The HUD switches nitrous on and off through the live instance.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace game {

class NitrousIndicator : public eng::Component {
  public:
    // Speed factor while nitrous burns.
    static constexpr float kBoostFactor = 1.4f;
    // The reserve never reads below this; nitrous can be engaged only above it.
    static constexpr float kReserveFloor = 1.0f;
    // Burning cuts the reserve down to this.
    static constexpr float kReserveCap = 100.0f;

    // The names scripts use.
    static void bind(eng::Binder<NitrousIndicator>& b);

    // Publishes this indicator; in headset mode starts with nitrous off and its own slider.
    void onEnable() override;
    // Burns or refills the reserve and draws it.
    void update() override;

    // The live indicator; set each time one becomes active.
    static eng::Ref<NitrousIndicator> Static;
    // The reserve in units (gauges built for 0..100); kept for the life of the process.
    static float NitrousCount;

    // ---- fields ----
    bool isNitrousOn = false;                 // nitrous is burning
    float nitrousDecrementSpeed = 10.0f;      // units burnt per second
    eng::Ref<eng::Slider> nitroSlider;        // the reserve gauge
    eng::Ref<eng::Slider> VRNitroSlider;      // the headset's reserve gauge
    eng::Ref<eng::Label> txtNitro;            // the reserve as a number
    eng::Ref<eng::GameObject> NosWaveScreen;  // full-screen nitrous effect

    // Switches nitrous on when `pressed` (long-press control; the reserve is not checked).
    void Noslongpress(bool pressed);
    // Switches nitrous off when `pressed`.
    void NoslongpressUp(bool pressed);
    // Kept for the coins that call it; the gauge redraws itself every frame.
    void UpdateNitrousDisplay();
    // Kept for scene controls; does nothing.
    void ChangeTextValue(float value);
    // Kept for scene timers; does nothing.
    void timerDone();
    // Removes the indicator's own object.
    void destroyTimer(float a, float b);
    // Shows the nitrous screen effect while `on`, hides it otherwise.
    void nitrowave(bool on);
};

}  // namespace game
