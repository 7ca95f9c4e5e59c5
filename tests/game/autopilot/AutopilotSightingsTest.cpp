// The autopilot keeps what it found in the scene between frames: what it sees must always be what
// a fresh look would see, through spawns, pickups, recycled road blocks and changes the ride
// itself never makes (a tag changed, an empty object entering, a vehicle switched off).

#include "content/Content.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/autopilot/Autopilot.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/trafficCar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

std::string describe(const Autopilot::View& v) {
    std::string out = "bike " + std::to_string(v.x) + "," + std::to_string(v.z) + "\n";
    for (const auto& t : v.things) {
        out += std::to_string(static_cast<int>(t.kind)) + " " + std::to_string(t.x) + "," +
               std::to_string(t.z) + " " + std::to_string(t.halfWidth) + "x" +
               std::to_string(t.halfLength) + " v" + std::to_string(t.vz) + " w" +
               std::to_string(t.weight) + "\n";
    }
    return out;
}

struct PilotedRide : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::FrameHost host{5};
    eng::PhysicsWorld physics{host};
    eng::SceneDirector scenes{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};
    std::unique_ptr<eng::Services> services;
    Autopilot pilot;

    PilotedRide() {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-sight", {.scripted = true});
        eng::Services::install(services.get());
        playerBIKEControl::bikeFuel = 100;
        content::setup(scenes);
    }
    ~PilotedRide() override {
        host.unloadScene();
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        playerBIKEControl::bikeFuel = 100;
        playerBIKEControl::isDoubleSpeed = 1;
        GamePlayController::isGameEnded = false;
    }
    // The kept view against a fresh look, after the frame's own changes.
    void expectSameAsFresh(const char* when) {
        Autopilot::View kept, fresh;
        int keptType = -1, freshType = -1;
        const bool keptLive = pilot.look(host, kept, keptType);
        const bool freshLive = Autopilot{}.look(host, fresh, freshType);
        ASSERT_EQ(keptLive, freshLive) << when;
        EXPECT_EQ(keptType, freshType) << when;
        if (keptLive) {
            ASSERT_EQ(describe(kept), describe(fresh)) << when;
        }
    }
};

TEST_F(PilotedRide, WhatItKeepsIsWhatAFreshLookSees) {
    ASSERT_TRUE(scenes.loadImmediately("highWayGameplay"));
    auto someCar = [&]() -> trafficCar* { return host.findObjectOfType<trafficCar>(); };
    // Changes the ride never makes by itself, each at a frame of its own.
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {600, [&] { host.createObject("Loose").setTag("Dynamite100"); }},
        {900,
         [&] {
             host.beginBuild();
             host.createObject("Built").setTag("coin");
             host.endBuild();
         }},
        {1200, [&] { host.findAny("Loose")->setTag("Fuel"); }},
        {1500, [&] { host.findAny("Built")->setActive(false); }},
        {1800,
         [&] {
             if (auto* car = someCar()) car->gameObject().setActive(false);
         }},
        {2100,
         [&] {
             if (auto* bike = host.findObjectOfType<playerBIKEControl>()) bike->setEnabled(false);
         }},
    };
    int seenLive = 0;
    for (int frame = 1; frame <= 2400; ++frame) {
        input.beginFrame(kFrame);
        pilot.step(host, input);
        host.runFrame(kFrame);
        playerBIKEControl::bikeFuel = 100;
        const std::string when = "frame " + std::to_string(frame);
        expectSameAsFresh(when.c_str());
        // A change straight after a look, with nothing else between it and the next one.
        for (const auto& [at, change] : changes) {
            if (at != frame) continue;
            change();
            expectSameAsFresh((when + ", after the change").c_str());
        }
        if (HasFatalFailure()) return;
        Autopilot::View v;
        int type = 0;
        if (pilot.look(host, v, type)) ++seenLive;
    }
    EXPECT_GT(seenLive, 1500) << "the autopilot rode most of the time";
    EXPECT_GT(pilot.framesRidden, 1500u);
}

}  // namespace
}  // namespace game::test
