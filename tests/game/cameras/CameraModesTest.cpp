/*
 * Checks how a switch component shares the view between a follow camera and a first-person camera.
 * The fixture stores the headset setting, builds both cameras and then runs frames with C held or
 * released. The current view is a class-wide flag, so a test that wants another starting view sets
 * it before building, and the scene puts it back to first person around each test.
 */
#include "CameraScene.h"

#include "engine/render/Camera.h"
#include "game/cameras/CameraModes.h"
#include "game/progress/ProgressKeys.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// A follow camera with the switch and a first-person camera found by its tag.
class Modes : public ::testing::Test {
  protected:
    // The setting is stored before the components exist. The follow camera is handed over, while
    // the first-person one is left for the component to find by its tag.
    void build(int vr) {
        s.store.setInt(keys::kVr, vr);
        s.host.beginBuild();
        auto& follow = s.host.createObject("MainCamera");
        tps = &follow.addComponent<eng::Camera>();
        auto& eyes = s.host.createObject("FPSCamera");
        eyes.setTag("FPS");
        fps = &eyes.addComponent<eng::Camera>();
        modes = &follow.addComponent<CameraModes>();
        modes->TPS = tps;
        s.host.endBuild();
    }
    // Counts the switches while C is held for `seconds`.
    int holdC(double seconds) {
        int switches = 0;
        // Read before the key goes down, so a switch in the very first frame is counted as well.
        bool last = CameraModes::fpsmode;
        s.key("C", true);
        for (int i = 0; i < static_cast<int>(seconds / CameraScene::kFrame); ++i) {
            s.frames(1);
            if (CameraModes::fpsmode != last) ++switches;
            last = CameraModes::fpsmode;
        }
        s.key("C", false);
        return switches;
    }

    CameraScene s;
    eng::Camera* tps = nullptr;
    eng::Camera* fps = nullptr;
    CameraModes* modes = nullptr;
};

TEST_F(Modes, AProgramStartsInFirstPersonWithTheCameraFoundByItsTag) {
    build(0);
    s.frames(1);
    EXPECT_EQ(modes->FPS.get(), fps);
    EXPECT_TRUE(fps->enabled());
    EXPECT_TRUE(fps->gameObject().activeSelf());
    EXPECT_FALSE(tps->enabled());
}

TEST_F(Modes, HoldingCSwitchesAtMostOnceEveryTwoSecondsOfGameTime) {
    CameraModes::fpsmode = false;
    build(0);
    s.frames(1);
    EXPECT_TRUE(tps->enabled());
    EXPECT_FALSE(fps->enabled());
    EXPECT_FALSE(fps->gameObject().activeSelf()) << "the rider's view goes off with its object";
    // Three flips from the follow view end in first person, which the next lines check.
    EXPECT_EQ(holdC(5.0), 3) << "at the start, after 2 s and after 4 s";
    EXPECT_TRUE(CameraModes::fpsmode);
    EXPECT_TRUE(fps->enabled());
    EXPECT_FALSE(tps->enabled());

    // Slow motion stretches the wait: 2 s of game time at a quarter speed is 8 real seconds.
    s.run(2.5);
    // Seven real seconds are now 1.75 game seconds, short of a second switch. The 2.5 seconds run
    // before this let the earlier wait expire.
    s.host.setTimeScale(0.25f);
    EXPECT_EQ(holdC(7.0), 1);
}

TEST_F(Modes, HeadsetModeTurnsTheFirstPersonCameraOffAndIgnoresTheSwitch) {
    CameraModes::fpsmode = true;
    build(1);
    s.frames(1);
    EXPECT_FALSE(fps->enabled());
    EXPECT_EQ(holdC(3.0), 0);
    // A direct call is ignored too, so the rule does not rest on the key handling alone.
    modes->SwitchCamera();
    EXPECT_TRUE(CameraModes::fpsmode);
}

}  // namespace
}  // namespace game::test
