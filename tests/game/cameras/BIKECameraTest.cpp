#include "CameraScene.h"

#include "engine/math/Rotation.h"
#include "game/cameras/BIKECamera.h"

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

namespace game::test {
namespace {

TEST(BIKECameraViews, CyclingSkipsViewTwoAndWraps) {
    struct Case {
        int views;
        int start;
        std::vector<int> presses;
    };
    const Case cases[] = {
        {4, 3, {0, 1, 3, 0, 1, 3}},
        {2, 0, {1, 0, 1, 0}},  // from 1 the index passes 2 and 3, past the last: 0
        {4, 2, {3, 0}},        // view 2 set by the scene still leads on
    };
    for (const auto& c : cases) {
        int index = c.start;
        for (int expected : c.presses) {
            index = BIKECamera::nextView(index, c.views);
            EXPECT_EQ(index, expected) << c.views << " views from " << c.start;
        }
    }
}

// The ride camera over a straight road with one bike, in four views.
class FollowCamera : public ::testing::Test {
  protected:
    FollowCamera() {
        s.host.beginBuild();
        bike = &s.host.createObject("Bike");
        bike->transform().setPosition({2.5f, 0.0f, -1000.0f});
        auto& rigObject = s.host.createObject("Rig");
        rigObject.transform().setPosition({0.0f, 5.0f, -1004.0f});
        camera = &rigObject.addComponent<BIKECamera>();
        camera->thisTransform = &rigObject;
        camera->OffectTypes = {{0, 3, -12}, {0, 9, -36}, {0, 2, -30}, {1, 5, -24}};
        camera->camRotations = {{10, 0, 0}, {24, 0, 0}, {10, 0, 0}, {30, 0, 0}};
        camera->cam2Offsetforbikes = {{0, 2.3f, -4.2f}, {0, 2.8f, -5.0f}};
        camera->targetTrans = bike;
        rig = &rigObject;
        s.host.endBuild();
    }
    glm::vec3 rigPos() const { return rig->transform().position(); }

    CameraScene s;
    eng::GameObject* bike = nullptr;
    eng::GameObject* rig = nullptr;
    BIKECamera* camera = nullptr;
};

TEST_F(FollowCamera, PublishesItselfAndStartsInViewThreeWithTheDriftSpeedSet) {
    s.frames(1);
    EXPECT_EQ(BIKECamera::Static.get(), camera);
    EXPECT_FLOAT_EQ(camera->speed, 0.225f);
    camera->ChangeCamera();
    EXPECT_EQ(BIKECamera::camIndex, 0);
    camera->disableScript();
    EXPECT_FLOAT_EQ(camera->speed, 0.3f);
}

TEST_F(FollowCamera, SettlesOnTheViewAcrossAndAboveTheRoadWhileZFollowsTheBike) {
    s.run(3.0);
    // View 3: x and y from the view alone (the bike is in another lane), z a sixth of the view's.
    EXPECT_NEAR(rigPos().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rigPos().y, 5.0f, 1e-3f);
    EXPECT_NEAR(rigPos().z, -1004.0f, 1e-3f);
    // 15% of the way per step: a 10-unit jump of the bike moves the rig 1.5 units.
    bike->transform().translate({0, 0, 10.0f}, eng::Space::World);
    s.frames(1);
    EXPECT_NEAR(rigPos().z, -1004.0f + 1.5f, 1e-2f);

    // A moving bike is trailed, never passed; the gap stays steady.
    for (int i = 0; i < 200; ++i) {
        bike->transform().translate({0, 0, 0.5f}, eng::Space::World);
        s.frames(1);
    }
    const float gap = bike->transform().position().z - rigPos().z;
    EXPECT_GT(gap, 4.0f);
    bike->transform().translate({0, 0, 0.5f}, eng::Space::World);
    s.frames(1);
    EXPECT_NEAR(bike->transform().position().z - rigPos().z, gap, 0.05f);
}

TEST_F(FollowCamera, TakesTheViewsRotationAndViewTwoSitsOnTheBikeDirectly) {
    BIKECamera::camIndex = 0;
    s.frames(1);
    const glm::vec3 r = eng::math::eulerAngles(rig->transform().rotation());
    EXPECT_NEAR(r.x, 10.0f, 1e-3f);

    BIKECamera::camIndex = 2;
    BIKESelection::BIKEIndex = 1;
    s.frames(1);
    EXPECT_NEAR(rigPos().x, 2.5f, 1e-4f);
    EXPECT_NEAR(rigPos().y, 2.8f, 1e-4f);
    EXPECT_NEAR(rigPos().z, -1005.0f, 1e-3f);
}

TEST_F(FollowCamera, ViewThreesPitchEasesToFourteenDegrees) {
    // From 30 degrees at 15 degrees a second: there after 16/15 s.
    s.run(0.5);
    EXPECT_NEAR(camera->camRotations[3].x, 30.0f - 7.5f, 0.3f);
    s.run(16.0 / 15.0 - 0.5 + 2 * CameraScene::kFrame);
    EXPECT_FLOAT_EQ(camera->camRotations[3].x, 14.0f);
    s.run(1.0);
    EXPECT_FLOAT_EQ(camera->camRotations[3].x, 14.0f);
}

TEST_F(FollowCamera, AfterTheRunKeepsItsTurnClimbsToTwentyAndGlidesForward) {
    BIKECamera::camIndex = 0;
    s.run(1.0);
    GamePlayController::isGameEnded = true;
    s.frames(1);
    const glm::quat turn = rig->transform().rotation();
    const glm::vec3 start = rigPos();
    s.frames(10);
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    // Ten steps: 0.1 up each, 0.225 along the rig's own forward axis each.
    const glm::vec3 expected = start + glm::vec3(0, 1.0f, 0) + forward * 2.25f;
    EXPECT_NEAR(glm::length(rigPos() - expected), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(rig->transform().rotation(), turn), 1.0f, 1e-5f);

    s.frames(400);
    // The climb stops at 20 (the nose-down glide would take it lower, the climb holds it).
    EXPECT_NEAR(rigPos().y, 20.0f, 0.1f);
    const float z = rigPos().z;
    s.frames(1);
    EXPECT_NEAR(rigPos().z - z, 0.225f * forward.z, 1e-4f);
}

TEST_F(FollowCamera, WithNoBikeItDriftsAsAfterTheRun) {
    BIKECamera::camIndex = 0;  // pitched 10 degrees down
    camera->targetTrans.reset(nullptr);
    s.frames(1);
    const glm::vec3 p = rigPos();
    s.frames(5);
    const float down = 0.225f * std::sin(glm::radians(10.0f));
    EXPECT_NEAR(rigPos().y, p.y + 5 * (0.1f - down), 1e-4f);
    EXPECT_NEAR(rigPos().z, p.z + 5 * 0.225f * std::cos(glm::radians(10.0f)), 1e-3f);
}

}  // namespace
}  // namespace game::test
