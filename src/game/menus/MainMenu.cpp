/*
 * Routes button presses by object name and switches between screens by activating and deactivating
 * their objects. Play may pass through an advertisement first, so opening the garage is packed as
 * an action that can run later. Sound state lives in the settings store and the audio engine, not
 * in this component. The back key is followed through press and release, and quits only when both
 * happen here.
 */
#include "game/menus/MainMenu.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/services/Services.h"
#include "engine/services/WebAddress.h"
#include "engine/storage/SettingsStore.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/progress/ProgressKeys.h"

#include <string>

namespace game {

void MainMenu::bind(eng::Binder<MainMenu>& b) {
    b.method("SoundToggle", &MainMenu::SoundToggle);
    b.method("OpenDeveloperPage", &MainMenu::OpenDeveloperPage);
    b.getter("soundText",
             [](const MainMenu& m) { return m.sound ? m.sound->text : std::string(); });
}

void MainMenu::MenuClickGG(eng::GameObject& go) {
    const std::string& name = go.name();
    if (name == "Play") {
        // The action may run after the menu has been destroyed, so it holds a Ref and checks it
        // instead of using this directly.
        eng::Ref<MainMenu> self(this);
        auto action = [self] {
            if (auto* menu = self.get()) menu->openGarage();
        };
        if (auto* ads = AdsManagerAdmob::Instance.get()) {
            ads->ShowInterstitial(action);
        } else {
            // Without an ads manager the garage opens at once, so Play does not depend on
            // advertisements.
            action();
        }
    } else if (name == "Store") {
        if (storeObject) storeObject->setActive(true);
        gameObject().setActive(false);
    } else if (name == "RateUs") {
        // Where rating should lead is not settled: nothing yet.
    } else if (name == "more") {
        OpenDeveloperPage();
    } else if (name == "sound") {
        SoundToggle();
    }
}

void MainMenu::openGarage() {
    if (BIKESelection) {
        // Shown first: a source on a hidden object would stay silent.
        BIKESelection->setActive(true);
        if (auto* source = BIKESelection->getComponent<eng::AudioSource>()) source->play();
    }
    gameObject().setActive(false);
    // The item shop is shown together with the garage, not only from the Store button.
    if (storeObject) storeObject->setActive(true);
}

void MainMenu::SoundToggle() {
    auto* store = eng::current<eng::SettingsStore>();
    auto* audio = eng::current<eng::AudioEngine>();
    const int stored =
        store ? store->getInt(keys::kSound, keys::kSoundDefault) : keys::kSoundDefault;
    // Only a stored 1 counts as sound on. From 1 a press sets volume 0, stores 0 and shows "Sound
    // On"; the next press sets volume 1, stores 1 and shows "Sound Off".
    const bool silence = stored == 1;
    if (audio) audio->setMasterVolume(silence ? 0.0f : 1.0f);
    if (store) store->setInt(keys::kSound, silence ? 0 : 1);
    if (sound) sound->text = std::string(silence ? kSoundOnText : kSoundOffText);
}

void MainMenu::OpenDeveloperPage() {
    auto* services = eng::current<eng::Services>();
    if (!services) {
        eng::logger("menu")->warn("more: no services; the developer page cannot be opened");
        return;
    }
    eng::openWebAddress(services->platform, services->config.developerPage);
}

void MainMenu::onEnable() {
    // The component keeps its fields while hidden, so a half-finished press from the last visit
    // has to be cleared.
    backArmed_ = false;
}

void MainMenu::update() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    // Only a back key pressed on the menu quits: the release of one pressed on another screen
    // (the garage's back key brings the player here) does not.
    if (input->keyDown(eng::Key::Escape)) backArmed_ = true;
    if (input->keyUp(eng::Key::Escape) && backArmed_) {
        // Disarmed before quitting, so one press gives at most one quit request.
        backArmed_ = false;
        auto* services = eng::current<eng::Services>();
        // quit is an optional platform function and must be tested before the call.
        if (services && services->platform.quit) {
            services->platform.quit();
        } else {
            eng::logger("menu")->warn("back key: this platform cannot quit");
        }
    }
}

}  // namespace game
