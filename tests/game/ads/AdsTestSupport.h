#pragma once
// Shared pieces of the ad tests: scripted services installed for the test, a host stepping in
// quarter seconds (exact in binary, so holds end on known frames) and a way to make the manager.

#include "engine/core/FrameHost.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedConsentService.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/ScriptedRemoteConfig.h"
#include "engine/services/ScriptedUpdateService.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesTestSupport.h"
#include "engine/storage/SettingsStore.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/ads/BannerConroller.h"
#include "support/HostFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace game::test {

struct AdsTest : ::testing::Test {
    static constexpr double kFrame = 0.25;

    eng::FrameHost host{5};
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    std::unique_ptr<eng::Services> services;
    eng::ScriptedAdNetwork* net = nullptr;
    eng::ScriptedRemoteConfig* remote = nullptr;
    eng::ScriptedUpdateService* update = nullptr;
    eng::ScriptedReachability* reach = nullptr;
    eng::GameObject* panel = nullptr;
    int phaseEnds = 0;  // times the app-open phase ended

    AdsTest() {
        services = eng::createServices(host, store, "/nonexistent/hw-data", {.scripted = true});
        eng::Services::install(services.get());
        net = services->scripted().ads;
        remote = services->scripted().remoteConfig;
        update = services->scripted().update;
        reach = services->scripted().reachability;
        // The update check answers in the first frame, as a real one would not answer inside the
        // call; the app-open phase then ends after the manager's creation, where it is counted.
        update->delay = kFrame;
        BannerConroller::BannerTimeLong = 10.0f;
        BannerConroller::BannerTimeShort = 2.0f;
    }
    ~AdsTest() override { eng::Services::install(nullptr); }

    void frames(int n) { eng::test::runFrames(host, n, kFrame); }
    // Runs frames for `seconds` of real time.
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    double now() const { return host.clock().unscaledTime; }

    // Makes the manager with its loading panel, as the boot scene does; counts phase ends from
    // the first frame on.
    AdsManagerAdmob& makeManager(bool editor = false) {
        services->platform.editor = editor;
        host.beginBuild();
        auto& object = host.createObject("AdsManager");
        panel = &host.createObject("LoadingPanel", &object);
        auto& manager = object.addComponent<AdsManagerAdmob>();
        manager.LoadingPanel = panel;
        host.endBuild();
        auto own = manager.OnOpenAppDone;
        manager.OnOpenAppDone = [this, own] {
            ++phaseEnds;
            if (own) own();
        };
        return manager;
    }

    // A manager past its app-open phase (the app-open ad closed), ready for requests.
    AdsManagerAdmob& readyManager() {
        auto& m = makeManager();
        frames(1);
        EXPECT_TRUE(net->closeShownAd()) << "the app-open ad is on screen";
        EXPECT_TRUE(m.OpenAppShownInSession);
        return m;
    }
};

}  // namespace game::test
