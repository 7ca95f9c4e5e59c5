#pragma once
// The settings screen of the main menu: sound, steering, headset mode and the render scale in
// one place, on the stored keys the rest of the game already reads ("sound" through the main
// menu's toggle, "ControlType", "VR", "RenderScale"). Its buttons hand their own object to
// `OnClick`, which acts on the name:
//   "SettingsSound"       the main menu's sound toggle
//   "SettingsTilt"        "ControlType" = 1 (tilt; head yaw in headset mode)
//   "SettingsButtons"     "ControlType" = 2 (on-screen drive buttons)
//   "SettingsHeadsetOn"   "VR" = 1, "SettingsHeadsetOff" "VR" = 0 (from the next ride on)
//   "SettingsScale50", "SettingsScale75", "SettingsScale100"
//                         "RenderScale" = 0.5, 0.75, 1 (at once)
//   "SettingsBack"        back to the main menu
// Each row's value label shows what is in effect now.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <string_view>

namespace game {

class MainMenu;

class SettingsPanel : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<SettingsPanel>& b);

    // ---- set in the scene ----
    eng::Ref<MainMenu> mainMenu;               // owns the sound toggle
    eng::Ref<eng::GameObject> mainMenuScreen;  // where "SettingsBack" returns
    eng::Ref<eng::Label> soundValue;
    eng::Ref<eng::Label> controlValue;
    eng::Ref<eng::Label> headsetValue;
    eng::Ref<eng::Label> scaleValue;

    // A settings button was pressed; `go` is the button's object.
    void OnClick(eng::GameObject& go);
    // Shows the values in effect.
    void refresh();

    // Opening the screen shows the values in effect.
    void onEnable() override;

  private:
    void storeInt(std::string_view key, int value);
};

}  // namespace game
