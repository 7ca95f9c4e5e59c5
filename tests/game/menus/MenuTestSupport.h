/*
 * Assembles a complete menu scene in memory so that a test can press its buttons and step its
 * frames by hand. The constructor installs the store, input, audio and services as the current
 * ones and registers the ride scene; build() then creates the objects and wires both screens, and
 * the click, key and frame helpers drive them. The traffic mode and the ad manager are static and
 * outlive a host, so constructor and destructor both reset them. The screen and panel pointers
 * stay null until build() has run.
 */
#pragma once
// A small menu scene for the main menu and the mode selection: the two screens with their
// buttons, a garage screen carrying a sound, a shop screen, the control-type dialog and the two
// ride loading panels, on scripted services with the ad manager past its start-up. A stand-in
// ride scene takes one frame per preparation step to load. Frames are 1/64 s.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesTestSupport.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/boot/LoadingSpin.h"
#include "game/menus/MainMenu.h"
#include "game/menus/levelSelection.h"
#include "game/progress/ProgressKeys.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::menutest {

class MenuHost {
  public:
    // A power of two is exact in binary, so frame times add up without rounding: 64 frames make
    // exactly 1.0 s.
    static constexpr double kFrame = 1.0 / 64.0;

    // Members are destroyed in reverse order, so the host outlives the tweener, services and scene
    // director that are built on it.
    eng::FrameHost host{13};
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    std::unique_ptr<eng::AudioEngine> audio = eng::AudioEngine::create(eng::AudioMode::silent());
    eng::Tweener tweener{host};
    std::unique_ptr<eng::Services> services;
    std::unique_ptr<eng::SceneDirector> scenes;
    // Read when the ride scene is built, not when it is registered, so a test can still change it
    // after construction.
    int rideSteps = 4;
    int quits = 0;
    std::vector<std::string> opened;  // addresses handed to the platform's browser

    // Set by build(). The host owns these objects, so the pointers must not be used once the menu
    // scene is unloaded.
    MainMenu* menu = nullptr;
    levelSelection* modes = nullptr;
    eng::GameObject* garage = nullptr;
    eng::GameObject* shop = nullptr;
    eng::GameObject* controlPanel = nullptr;
    eng::GameObject* loadingPanel = nullptr;
    eng::GameObject* vrLoadingPanel = nullptr;
    eng::Label* soundLabel = nullptr;

    MenuHost() {
        levelSelection::trafficMode = 0;
        AdsManagerAdmob::Instance.reset();
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        eng::setCurrent(audio.get());
        services = eng::createServices(host, store, "/nonexistent/hw-data", {.scripted = true});
        // Quit and browser requests are recorded here instead of reaching the real platform, so
        // tests can count and compare them.
        services->platform.quit = [this] { ++quits; };
        services->platform.openUrl = [this](const std::string& url) { opened.push_back(url); };
        eng::Services::install(services.get());
        scenes = std::make_unique<eng::SceneDirector>(host);
        // The zero budget is what holds a load to one step a frame, so its length follows
        // rideSteps and not the speed of the machine.
        scenes->setStepBudget(0);
        scenes->add("highWayGameplay", 2, [this](eng::SceneBuild& b) {
            for (int i = 0; i < rideSteps; ++i)
                b.prepare("step", [] {});
            b.objects([this] { host.createObject("RideMarker"); });
        });
    }
    ~MenuHost() {
        // The scene goes first, while the services and current objects its components may use
        // still exist. The services are uninstalled before they are destroyed, and the current
        // pointers are cleared before the members behind them go.
        host.unloadScene();
        scenes.reset();
        eng::Services::install(nullptr);
        services.reset();
        eng::setCurrent<eng::AudioEngine>(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        AdsManagerAdmob::Instance.reset();
        levelSelection::trafficMode = 0;
    }
    // The callbacks capture this and the current pointers refer to members, so a copy would still
    // be tied to the first host.
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // Builds the screens; with `adManager` an ad manager that has ended its app-open step.
    void build(bool adManager = true) {
        if (adManager) {
            // Made outside a build, it wakes at once and shows its app-open ad: closed here.
            host.createObject("AdsManager").addComponent<AdsManagerAdmob>();
            frames(2);
            services->scripted().ads->closeShownAd();
            frames(1);
            EXPECT_TRUE(AdsManagerAdmob::Instance->OpenAppShownInSession);
        }
        // Components do not wake before endBuild(), so every reference assigned below is in place
        // when they do.
        host.beginBuild();
        auto& mainScreen = host.createObject("MainMenuScreen");
        menu = &mainScreen.addComponent<MainMenu>();
        garage = &host.createObject("Garage");
        auto& source = garage->addComponent<eng::AudioSource>();
        source.setClip(std::make_shared<const eng::AudioClip>(*eng::SoundBank::make("click")));
        garage->setActive(false);
        shop = &host.createObject("Shop");
        shop->setActive(false);
        for (const char* name : {"Play", "Store", "RateUs", "more", "sound", "Other"})
            host.createObject(name, &mainScreen);
        soundLabel = &host.createObject("SoundText").addComponent<eng::Label>("Sound Off");
        menu->BIKESelection = garage;
        menu->storeObject = shop;
        menu->sound = soundLabel;

        auto& modeScreen = host.createObject("ModeSelection");
        modes = &modeScreen.addComponent<levelSelection>();
        // "Other" is a name the click handler does not act on, for checking that an unknown button
        // changes nothing.
        for (const char* name : {"back", "oneway", "twoway", "Other"})
            host.createObject(name, &modeScreen);
        controlPanel = &host.createObject("ControlDial");
        loadingPanel = &loader("LoadingPanel");
        vrLoadingPanel = &loader("vrLoadingPanel");
        // Both screens get the same garage object, so a switch to it from either one shows in the
        // garage pointer.
        modes->BIKESelection = garage;
        modes->ControlPanel = controlPanel;
        modes->LoadingPanel = loadingPanel;
        modes->vrLoadingPanel = vrLoadingPanel;
        modeScreen.setActive(false);
        host.endBuild();
        host.sceneLoaded("MainMenu", 1);
        frames(1);
    }

    // Makes one loading panel: a bar with a slider that LoadingSpin is pointed at. It starts
    // hidden, and a traffic button opens it.
    eng::GameObject& loader(const char* name) {
        auto& panel = host.createObject(name);
        auto& bar = host.createObject("Bar", &panel);
        bar.addComponent<eng::UiRect>();
        auto& slider = bar.addComponent<eng::Slider>();
        panel.addComponent<LoadingSpin>().loadingSlider = &slider;
        panel.setActive(false);
        return panel;
    }

    // The name has to be that of a child made in build(), since the result is dereferenced
    // directly.
    eng::GameObject& child(eng::GameObject& screen, const char* name) {
        return *screen.findChild(name);
    }
    void clickMenu(const char* name) { menu->MenuClickGG(child(menu->gameObject(), name)); }
    void clickMode(const char* name) { modes->OnClickGG(child(modes->gameObject(), name)); }

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    // One frame with the key pressed or released as it begins.
    void key(eng::Key k, bool down) {
        // The key is scripted after beginFrame so that the change belongs to the frame about to
        // run.
        input.beginFrame(kFrame);
        input.scriptKey(k, down);
        host.runFrame(kFrame);
    }
    eng::ScriptedAdNetwork& ads() { return *services->scripted().ads; }
    // Gives -1 for an absent key, which tells "never stored" from a stored 0.
    int storedInt(std::string_view key) const { return store.kindOf(key) ? store.getInt(key) : -1; }
};

}  // namespace game::menutest
