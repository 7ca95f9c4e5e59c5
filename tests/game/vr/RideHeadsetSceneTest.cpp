// The real ride scene in headset mode and in normal mode: which set is up, the gaze, riding by
// head pose, and the switch to the normal canvas for the pause menu and back.

#include "content/ride/CoreRideTestSupport.h"
#include "content/ride/RideScene.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/HeadsetRig.h"
#include "engine/ui/Label.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "game/vr/vrConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

class RideInHeadset {
  public:
    content::test::CoreRideHost ride;
    eng::SceneDirector scenes{ride.host};

    explicit RideInHeadset(int vr) {
        ride.store.setInt("VR", vr);
        ride.store.setInt("ControlType", 1);
        scenes.add("highWayGameplay", 2, content::buildRideScene);
        EXPECT_TRUE(scenes.loadImmediately("highWayGameplay"));
        ride.frames(3);
    }
    ~RideInHeadset() { ride.host.setTimeScale(1.0f); }

    eng::GameObject* rig() const { return ride.host.findAny("VRCamera"); }
    eng::Canvas* hudCanvas() const {
        auto* hud = UIControl::Static.get();
        return hud ? hud->gameObject().getComponent<eng::Canvas>() : nullptr;
    }
    eng::GazeInputModule* gaze() const {
        auto* events = ride.host.findObjectOfType<eng::EventSystem>(true);
        return events ? events->getComponent<eng::GazeInputModule>() : nullptr;
    }
    void look(float yaw, float pitch) {
        ride.input.beginFrame(content::test::CoreRideHost::kFrame);
        ride.input.scriptHead(yaw, pitch);
        ride.host.runFrame(content::test::CoreRideHost::kFrame);
    }
};

TEST(RideHeadsetScene, HeadsetModeShowsTheRigAndTheHeadsetCanvases) {
    RideInHeadset r(1);
    ASSERT_NE(r.rig(), nullptr);
    EXPECT_TRUE(r.rig()->activeInHierarchy());
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_EQ(eng::Camera::main()->gameObject().name(), "LeftEye");
    EXPECT_EQ(eng::Camera::allCameras(&r.ride.host).size(), 2u) << "only the two eyes draw";
    ASSERT_NE(r.hudCanvas(), nullptr);
    EXPECT_FALSE(r.hudCanvas()->enabled()) << "the normal HUD is not drawn";
    EXPECT_TRUE(r.ride.host.findAny("HeadsetHud")->activeInHierarchy());
    EXPECT_FALSE(r.ride.host.findAny("gameplayBtn")->activeSelf());
    ASSERT_NE(r.gaze(), nullptr);
    EXPECT_TRUE(r.gaze()->enabled());
    EXPECT_TRUE(r.ride.host.findAny("VRNitroSlider")->activeSelf());
}

TEST(RideHeadsetScene, NormalModeKeepsTheRigOff) {
    RideInHeadset r(0);
    EXPECT_FALSE(r.rig()->activeInHierarchy());
    // The ride's own view draws (first person or the follow camera), no headset eye.
    const auto cameras = eng::Camera::allCameras(&r.ride.host);
    EXPECT_FALSE(cameras.empty());
    for (auto* cam : cameras) {
        EXPECT_NE(cam->gameObject().name(), "LeftEye");
        EXPECT_NE(cam->gameObject().name(), "RightEye");
    }
    EXPECT_TRUE(r.hudCanvas()->enabled());
    ASSERT_NE(r.gaze(), nullptr);
    EXPECT_FALSE(r.gaze()->enabled()) << "no gaze clicks in normal mode";
}

TEST(RideHeadsetScene, HeadPoseRidesTheBike) {
    RideInHeadset r(1);
    const float idle = btnRace::bikeSpeedValue;
    r.look(15.0f, 5.0f);  // down and to the right
    r.ride.frames(64);
    EXPECT_GT(btnRace::bikeSpeedValue, idle + 1.0f) << "looking down opens the throttle";
    EXPECT_NEAR(btnRace::bikeMovement, 15.0f, 1e-3f);
    EXPECT_GT(playerBIKEControl::thisPosition.x, 0.5f) << "the bike went right";
}

TEST(RideHeadsetScene, PauseUsesTheNormalCanvasAndResumeGoesBack) {
    RideInHeadset r(1);
    auto* hud = UIControl::Static.get();
    ASSERT_NE(hud, nullptr);
    hud->pauseSequence();
    r.ride.frames(1);
    EXPECT_FALSE(r.rig()->activeInHierarchy());
    EXPECT_TRUE(r.hudCanvas()->enabled()) << "the pause menu is on the normal canvas";
    EXPECT_FALSE(r.gaze()->enabled());
    EXPECT_FLOAT_EQ(r.ride.host.clock().timeScale, 0.0f);

    auto* resume = r.ride.host.findAny("Resume");
    ASSERT_NE(resume, nullptr);
    hud->OnClickGG(*resume);
    r.ride.frames(1);
    EXPECT_TRUE(r.rig()->activeInHierarchy());
    EXPECT_FALSE(r.hudCanvas()->enabled());
    EXPECT_TRUE(r.gaze()->enabled());
    EXPECT_FLOAT_EQ(r.ride.host.clock().timeScale, 1.0f);
}

// How a headset run ends, and the frames (1/64 s) until its run-over panel is up: the hand-off
// comes 1.5 s of game time after the end, at the crash's or the empty tank's slow motion.
struct RunEnd {
    const char* name;
    void (*end)(eng::FrameHost&);
    int framesToPanel;
};

void crash(eng::FrameHost& host) {
    auto* director = host.findObjectOfType<GamePlayController>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->playerObj.get(), nullptr);
    director->playerObj->getComponent<playerBIKEControl>()->BikeCrashScnarionDynamite();
}

void emptyTank(eng::FrameHost&) {
    playerBIKEControl::bikeFuel = 0.0f;
}

// The run-over panel shows the score of the run that just ended, however it ended, also when
// a run ridden before it in the same process left its own figures behind.
TEST(RideHeadsetScene, RunOverPanelShowsTheScoreOfTheRunJustEnded) {
    const RunEnd ends[] = {{"crash", crash, 3 * 64 + 8}, {"empty tank", emptyTank, 9 * 64}};
    for (const RunEnd& second : ends) {
        SCOPED_TRACE(second.name);
        RideInHeadset r(1);
        auto panel = [&r] { return r.ride.host.findAny("vrLevelFail"); };
        auto shown = [&r] {
            return r.ride.host.findAny("vrFailScore")->getComponent<eng::Label>();
        };

        // A first, longer run that ends on an empty tank, then the panel's Restart.
        r.ride.frames(6 * 64);
        emptyTank(r.ride.host);
        r.ride.frames(9 * 64);
        ASSERT_TRUE(panel()->activeInHierarchy());
        const int firstScore = GamePlayController::score;
        EXPECT_EQ(shown()->text, std::to_string(firstScore));
        auto* restart = panel()->findChild("Restart");
        ASSERT_NE(restart, nullptr);
        UIControl::Static->OnClickGG(*restart);
        r.ride.frames(2);
        ASSERT_FALSE(panel()->activeInHierarchy()) << "a new run";

        // The second run is shorter, and ends as the case says.
        r.ride.frames(3 * 64);
        second.end(r.ride.host);
        r.ride.frames(second.framesToPanel);
        ASSERT_TRUE(panel()->activeInHierarchy());
        const int secondScore = GamePlayController::score;
        EXPECT_LT(secondScore, firstScore);
        EXPECT_GE(secondScore, 30);
        EXPECT_EQ(shown()->text, std::to_string(secondScore));
    }
}

}  // namespace
}  // namespace game
