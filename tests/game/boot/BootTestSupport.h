#pragma once
// The boot scene as the game ships it, in a host of its own: scripted (or the player's local)
// services, a scene director with a stand-in menu scene whose loading takes one frame per
// preparation step, and the class-wide values put back as a new process has them. Frames are
// 1/64 s, so the bar grows by exactly 1/256 a frame.

#include "content/boot/BootScene.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedConsentService.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/ScriptedUpdateService.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesTestSupport.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/boot/GDPRScript.h"
#include "game/boot/LoadingSplash.h"
#include "game/boot/flowManager.h"
#include "game/progress/ProgressKeys.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::boottest {

inline void resetBootState() {
    GDPRScript::CONSENT_STATE = 0;
    AdsManagerAdmob::Instance.reset();
}

class BootHost {
  public:
    static constexpr double kFrame = 1.0 / 64.0;

    eng::FrameHost host{11};
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::Tweener tweener{host};
    std::unique_ptr<eng::Services> services;
    std::unique_ptr<eng::SceneDirector> scenes;
    int menuSteps = 3;  // frames the stand-in menu scene takes to load
    int quits = 0;      // quit requests of the platform

    // Scripted services unless `local` (the player's own: house ads and the consent dialog).
    explicit BootHost(bool local = false) {
        resetBootState();
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-data", {.scripted = !local});
        services->platform.quit = [this] { ++quits; };
        eng::Services::install(services.get());
        scenes = std::make_unique<eng::SceneDirector>(host);
        scenes->setStepBudget(0);  // one preparation step a frame
        scenes->add("boot", 0, content::buildBootScene);
        scenes->add("MainMenu", 1, [this](eng::SceneBuild& b) {
            for (int i = 0; i < menuSteps; ++i)
                b.prepare("step", [] {});
            b.objects([this] { host.createObject("MenuMarker"); });
        });
    }
    ~BootHost() {
        scenes.reset();
        eng::Services::install(nullptr);
        services.reset();
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        resetBootState();
    }
    BootHost(const BootHost&) = delete;
    BootHost& operator=(const BootHost&) = delete;

    eng::ScriptedConsentService& consent() { return *services->scripted().consent; }
    eng::ScriptedAdNetwork& ads() { return *services->scripted().ads; }

    void boot() { scenes->loadImmediately("boot"); }
    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Runs frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool runUntil(F done, double seconds) {
        return eng::test::runUntil(done, seconds, kFrame, [this] { frames(1); });
    }

    // Objects of the boot scene (null once the scene is gone).
    eng::GameObject* object(const char* name) const { return host.findAny(name); }
    bool shown(const char* name) const {
        auto* o = object(name);
        return o && o->activeInHierarchy();
    }
    flowManager* flow() const {
        auto* o = object("FlowManager");
        return o ? o->getComponent<flowManager>() : nullptr;
    }
    LoadingSplash* splash() const {
        auto* o = object("Splash");
        return o ? o->getComponent<LoadingSplash>() : nullptr;
    }
    std::string percent() const {
        auto* o = object("progresstxt");
        auto* l = o ? o->getComponent<eng::Label>() : nullptr;
        return l ? l->text : "<none>";
    }
    bool handedOver() const { return flow() && flow()->adsActiveFlag; }
    // The stored consent outcome, or -1 when none is stored.
    int storedConsent() const {
        return store.kindOf(keys::kConsent) ? store.getInt(keys::kConsent) : -1;
    }
    bool inMenu() const { return host.sceneName() == "MainMenu"; }
};

}  // namespace game::boottest
