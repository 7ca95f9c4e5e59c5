/*
 * Handles the settings screen's buttons by object name and then rewrites the value labels. A click
 * changes the store, the renderer or the main menu's sound first; refresh() then reads the state
 * back, so the labels are not set from the click itself. The same refresh runs on activation,
 * because sound can also be changed from the main menu while this screen is hidden.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/menus/MainMenu.h"
#include "game/menus/RenderScaleSetting.h"
#include "game/progress/HeadsetMode.h"
#include "game/progress/ProgressKeys.h"
#include "game/vr/vrToggle.h"

namespace game {

namespace {

// The fallback covers a missing store as well as a missing key.
int storedInt(std::string_view key, int fallback) {
    auto* store = eng::current<eng::SettingsStore>();
    return store ? store->getInt(std::string(key), fallback) : fallback;
}

}  // namespace

void SettingsPanel::bind(eng::Binder<SettingsPanel>& b) {
    b.method("refresh", &SettingsPanel::refresh);
    // These getters return an empty string when the label is not set.
    b.getter("soundText", [](const SettingsPanel& p) {
        return p.soundValue ? p.soundValue->text : std::string();
    });
    b.getter("controlText", [](const SettingsPanel& p) {
        return p.controlValue ? p.controlValue->text : std::string();
    });
    b.getter("headsetText", [](const SettingsPanel& p) {
        return p.headsetValue ? p.headsetValue->text : std::string();
    });
    b.getter("scaleText", [](const SettingsPanel& p) {
        return p.scaleValue ? p.scaleValue->text : std::string();
    });
}

void SettingsPanel::onEnable() {
    refresh();
}

void SettingsPanel::storeInt(std::string_view key, int value) {
    if (auto* store = eng::current<eng::SettingsStore>()) {
        store->setInt(std::string(key), value);
    } else {
        eng::logger("menu")->warn("settings: no store, {} not kept", key);
    }
}

void SettingsPanel::OnClick(eng::GameObject& go) {
    const std::string& name = go.name();
    if (name == "SettingsSound") {
        // Goes through the main menu's toggle, so volume, stored value and that menu's caption
        // change together.
        if (auto* menu = mainMenu.get()) menu->SoundToggle();
    } else if (name == "SettingsTilt") {
        // Control type 1 is tilt and 2 is buttons; refresh() shows any value other than 1 as
        // BUTTONS.
        storeInt(keys::kControlType, 1);
    } else if (name == "SettingsButtons") {
        storeInt(keys::kControlType, 2);
    } else if (name == "SettingsHeadsetOn" || name == "SettingsHeadsetOff") {
        // Stored before the toggles are updated, because they show the stored mode. Both buttons
        // share this branch: On writes 1, Off writes 0.
        storeInt(keys::kVr, name == "SettingsHeadsetOn" ? 1 : 0);
        // The view-mode toggles of the main menu show the stored mode again.
        // They sit on the main menu, which is hidden while the settings screen is up.
        if (auto* toggles = host().findObjectOfType<vrToggle>(true)) toggles->showStoredMode();
    } else if (name == "SettingsScale50") {
        RenderScaleSetting::choose(0.5f);
    } else if (name == "SettingsScale75") {
        RenderScaleSetting::choose(0.75f);
    } else if (name == "SettingsScale100") {
        RenderScaleSetting::choose(1.0f);
    } else if (name == "SettingsBack") {
        if (auto* screen = mainMenuScreen.get()) screen->setActive(true);
        gameObject().setActive(false);
        // Leaves before the refresh: this screen is now hidden, and onEnable() refreshes it when
        // it returns.
        return;
    }
    refresh();
}

void SettingsPanel::refresh() {
    // What the player hears now, not what is stored: the stored sound choice is only applied by
    // the toggle itself.
    const auto* audio = eng::current<eng::AudioEngine>();
    // With no audio engine there is no volume to read and the row says ON; otherwise a volume of 0
    // says OFF and anything above it says ON.
    const bool soundOn = !audio || audio->masterVolume() > 0.0f;
    if (auto* l = soundValue.get()) l->text = soundOn ? "ON" : "OFF";
    // The ride steers with the on-screen buttons when nothing is stored.
    if (auto* l = controlValue.get())
        l->text =
            storedInt(keys::kControlType, keys::kControlTypeRideDefault) == 1 ? "TILT" : "BUTTONS";
    // Asks the same function the ride uses to decide whether head movement drives the bike.
    if (auto* l = headsetValue.get()) l->text = headsetModeOn() ? "ON" : "OFF";
    // Shows the scale in effect, so the row has a value even when the player has stored none.
    if (auto* l = scaleValue.get())
        l->text = RenderScaleSetting::text(RenderScaleSetting::current());
}

}  // namespace game
