// The autopilot through the game's own menus when the scripted ad network fills every ad: the
// interstitial after "Play" has no close control on screen, so the autopilot waits it out as a
// player would and closes it through the network double, and goes on into a ride.

#include "content/Content.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/autopilot/Autopilot.h"
#include "game/cameras/BIKECamera.h"
#include "game/menus/levelSelection.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/playerBIKEControl.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

// The systems the app runs around the game's scenes, with the autopilot fed where the app feeds
// it: its input before each frame, its ad watching after.
class PilotedGame {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::FrameHost host{3};
    eng::PhysicsWorld physics{host};
    eng::SceneDirector scenes{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};
    std::unique_ptr<eng::Services> services;
    eng::ScriptedAdNetwork* net = nullptr;
    Autopilot pilot;
    std::vector<std::string> recorded;

    PilotedGame() {
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-pilot", {.scripted = true});
        eng::Services::install(services.get());
        net = services->scripted().ads;
        net->answer = eng::ScriptedAdNetwork::Answer::Fill;
        pilot.record = [this](std::string_view line) { recorded.emplace_back(line); };
        playerBIKEControl::bikeFuel = 100;
        BIKECamera::camIndex = 3;
        content::setup(scenes);
    }
    ~PilotedGame() {
        host.unloadScene();
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        playerBIKEControl::bikeFuel = 100;
        playerBIKEControl::isDoubleSpeed = 1;
        GamePlayController::isGameEnded = false;
        JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
        levelSelection::trafficMode = 0;
    }
    PilotedGame(const PilotedGame&) = delete;
    PilotedGame& operator=(const PilotedGame&) = delete;

    void frame() {
        input.beginFrame(kFrame);
        pilot.step(host, input);
        host.runFrame(kFrame);
        pilot.watchAds(host, *services);
    }
    // Runs frames until `done` holds or `limit` real seconds have passed; true if it held.
    template <class F>
    bool runUntil(F done, double limit) {
        return eng::test::runUntil(done, limit, kFrame, [this] { frame(); });
    }
};

}  // namespace

TEST(AutopilotAds, WaitsOutAFilledAdAfterPlayAndRidesOn) {
    PilotedGame g;
    ASSERT_TRUE(g.scenes.loadImmediately("MainMenu"));
    // The interstitial "Play" asks for fills and stays on screen: nothing of it can be pressed.
    ASSERT_TRUE(g.runUntil([&] { return g.net->shownAd() != nullptr; }, 20.0))
        << "no ad came up after Play";
    EXPECT_EQ(g.net->shownAd()->format(), eng::AdFormat::Interstitial);
    const double shownAt = g.host.clock().unscaledTime;
    ASSERT_TRUE(g.runUntil([&] { return g.net->shownAd() == nullptr; }, 20.0))
        << "the ad stayed on screen";
    EXPECT_GE(g.host.clock().unscaledTime - shownAt, Autopilot::kAdWatchSeconds - 1e-6)
        << "watched for the usual wait first";
    EXPECT_EQ(g.pilot.adsClosed, 1);
    EXPECT_EQ(g.recorded, std::vector<std::string>{"ad close"}) << "kept for a replay";

    // On through the garage and the mode choice into a ride.
    EXPECT_TRUE(g.runUntil([&] { return g.pilot.runs > 0; }, 60.0))
        << "presses " << g.pilot.presses << ", ads closed " << g.pilot.adsClosed;
    EXPECT_EQ(g.host.sceneName(), "highWayGameplay");
}

}  // namespace game::test
