// The dashboard, the followers and the auto-follow rig's choice of target.

#include "CameraScene.h"

#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "game/cameras/AutoFollowRig.h"
#include "game/cameras/BikeCamera.h"
#include "game/cameras/LootAtSript.h"
#include "game/cameras/TranslatewithCam.h"
#include "game/progress/ProgressKeys.h"
#include "game/ride/playerBIKEControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game::test {
namespace {

// A cockpit with a needle and two labels handed to the dashboard component. The tests set the
// inputs and call its methods directly, then read the needle, speed and gear objects back.
class Dashboard : public ::testing::Test {
  protected:
    Dashboard() {
        s.host.beginBuild();
        auto& o = s.host.createObject("Cockpit");
        dash = &o.addComponent<BikeCamera>();
        needle = &s.host.createObject("Needle");
        dash->BikeUI.tachometerNeedleUI = needle;
        speed = &s.host.createObject("Speed").addComponent<eng::Label>();
        gear = &s.host.createObject("Gear").addComponent<eng::Label>();
        dash->BikeUI.speedTextui = speed;
        dash->BikeUI.GearTextui = gear;
        s.host.endBuild();
    }
    // CurrentBikeSpeed is class-wide and CameraScene::reset does not cover it, so the fixture puts
    // it back itself. Otherwise the last speed of one test would carry over into the next.
    ~Dashboard() override { playerBIKEControl::CurrentBikeSpeed = 0; }

    CameraScene s;
    BikeCamera* dash = nullptr;
    eng::GameObject* needle = nullptr;
    eng::Label* speed = nullptr;
    eng::Label* gear = nullptr;
};

TEST_F(Dashboard, ShowsTruncatedSpeedAndTheGearInItsColour) {
    struct Case {
        int gear;
        float speed;
        const char* speedText;
        const char* gearText;
        glm::vec4 color;
    };
    const glm::vec4 green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // Neutral depends on the speed and not on the gear. At 1.0 the label reads N even in gear 4,
    // while at 1.5 gear 1 shows, so 1.0 still counts as standing. A negative speed counts as
    // standing too: -3.7 in gear 2 gives N.
    const Case cases[] = {
        {3, 87.9f, "87", "3", green}, {1, 1.5f, "1", "1", green},
        {0, 20.0f, "20", "R", red},  // no gear while moving
        {4, 1.0f, "1", "N", white},  // standing: neutral whatever the gear
        {0, 0.0f, "0", "N", white},   {2, -3.7f, "-3", "N", white},  // truncated toward zero
    };
    for (const auto& c : cases) {
        dash->gearst = c.gear;
        playerBIKEControl::CurrentBikeSpeed = c.speed;
        dash->ShowBikeUI();
        EXPECT_EQ(speed->text, c.speedText) << c.speed;
        EXPECT_EQ(gear->text, c.gearText) << c.gear << " at " << c.speed;
        EXPECT_EQ(gear->color, c.color) << c.gear << " at " << c.speed;
    }
}

TEST_F(Dashboard, NeedleTurnsByTheClampedAngle) {
    // The expected z is the negated angle, held to the range -180 to 90. So -150 gives 150, -400
    // stops at -180 and gives 180, and 120 stops at 90 and gives -90, which is written as 270.
    const std::pair<float, float> cases[] = {
        {-150.0f, 150.0f}, {-400.0f, 180.0f}, {120.0f, 270.0f}};
    for (auto [angle, z] : cases) {
        dash->thisAngle = angle;
        dash->ShowBikeUI();
        const glm::quat expected = eng::math::euler({0.0f, 0.0f, z});
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(needle->transform().rotation(), expected)), 1.0f, 1e-5f)
            << angle;
    }
}

TEST_F(Dashboard, RiderTexturesAreTheFirstPersonOnesAndTheSwitchCountsViews) {
    auto helmet = std::make_shared<eng::Material>("helmet");
    auto rider = std::make_shared<eng::Material>("rider");
    // Four different greys, so that taking the wrong set, or swapping helmet and rider, shows up
    // in the comparison.
    const auto tex = [](float v) { return eng::Texture::solid({v, v, v, 1.0f}); };
    dash->VRHelmetNRider = {tex(0.1f), tex(0.2f)};
    dash->defaultHelmentNRider = {tex(0.3f), tex(0.4f)};
    dash->matHelmet = helmet;
    dash->matRider = rider;
    // The entries stay default-constructed because just their number matters: it decides where
    // Switch wraps.
    dash->cameraSwitchView.resize(2);
    dash->Switch = 2;
    dash->CameraSwitch();  // 3: default textures, past the two views: back to 0
    EXPECT_EQ(helmet->mainTexture(), dash->defaultHelmentNRider[0]);
    EXPECT_EQ(rider->mainTexture(), dash->defaultHelmentNRider[1]);
    EXPECT_EQ(dash->Switch, 0);
    // The setting is read at the switch itself, so changing it now affects the next call on the
    // same component. Switch then counts from 0 to 1, which lies within the two views.
    s.store.setInt(keys::kVr, 1);
    dash->CameraSwitch();  // headset mode always takes the headset textures
    EXPECT_EQ(helmet->mainTexture(), dash->VRHelmetNRider[0]);
    EXPECT_EQ(dash->Switch, 1);
}

TEST(DashboardKeys, GSetsTheBikeUprightOnlyWithDeveloperKeysAndOncePerCoolDown) {
    CameraScene s;
    // Declared after the scene so that it is destroyed first, while the host it was built on still
    // exists.
    eng::PhysicsWorld physics{s.host};
    s.host.beginBuild();
    auto& bike = s.host.createObject("Bike");
    bike.transform().setEulerAngles({0.0f, 30.0f, 70.0f});
    bike.addComponent<eng::BoxCollider>().setSize({1, 1, 2});
    auto& body = bike.addComponent<eng::Rigidbody>();
    auto& dash = s.host.createObject("Cockpit").addComponent<BikeCamera>();
    dash.target = &bike;
    s.host.endBuild();
    s.frames(1);

    // One call takes two frames, one with the key down and one with it up. The expectations on
    // restTime below count both.
    const auto pressG = [&] {
        s.press("G");
        s.key("G", false);
        s.frames(1);
    };
    BikeCamera::devKeysEnabled = false;
    pressG();
    EXPECT_FLOAT_EQ(dash.restTime, 0.0f) << "without --dev the key does nothing";

    BikeCamera::devKeysEnabled = true;
    pressG();
    // The cool-down starts at 2 and already runs in the frame of the press: 2 - 2/64 = 1.96875.
    EXPECT_NEAR(dash.restTime, 2.0f - 2 * CameraScene::kFrame, 1e-4f);  // pressed, released
    s.frames(2);
    EXPECT_GT(body.velocity().y, 0.0f) << "pushed up";
    const glm::vec3 upright = bike.transform().eulerAngles();
    EXPECT_NEAR(upright.y, 30.0f, 0.5f);
    // A roll slightly below zero reads as almost 360, so the smaller of z and 360 - z is the
    // distance from upright. The yaw of 30 must survive while the roll of 70 goes.
    EXPECT_NEAR(std::min(upright.z, 360.0f - upright.z), 0.0f, 0.5f) << "roll gone";

    const float left = dash.restTime;
    pressG();  // still cooling down
    // A press that restarted the wait would bring restTime back to 1.96875. Instead it keeps
    // falling by two frames, from 1.9375 to 1.90625.
    EXPECT_NEAR(dash.restTime, left - 2 * CameraScene::kFrame, 1e-4f);
    // The switch is class-wide and the scene's reset leaves it alone, so it is turned off here for
    // the tests that follow.
    BikeCamera::devKeysEnabled = false;
}

TEST_F(Dashboard, LineOfSightWithAnEmptyMaskIsTheFullDistance) {
    EXPECT_FLOAT_EQ(dash->AdjustLineOfSight({0, 0, 0}, {0, 0, 1}), 5.0f);
}

TEST(CameraFollowers, KeepLevelWithTheCameraAndLookAtTheLastActiveBike) {
    CameraScene s;
    s.host.beginBuild();
    auto& cam = s.host.createObject("Cam");
    cam.transform().setPosition({3, 4, 100});
    auto& wall = s.host.createObject("Wall");
    wall.transform().setPosition({-9, 1, 0});
    auto& level = wall.addComponent<TranslatewithCam>();
    level.cam = &cam;
    level.offset = 40;
    auto& a = s.host.createObject("BikeA");
    a.transform().setPosition({10, 0, 0});
    auto& b = s.host.createObject("BikeB");
    b.transform().setPosition({-10, 0, 0});
    auto& watcher = s.host.createObject("Watcher");
    auto& look = watcher.addComponent<LootAtSript>();
    look.Bike = {&a, &b};
    s.host.endBuild();

    s.frames(1);
    // Just z follows the camera: 100 plus the offset 40 is 140. The wall keeps its own x and y
    // whatever the camera's are.
    EXPECT_EQ(wall.transform().position(), glm::vec3(-9, 1, 140));
    EXPECT_NEAR(watcher.transform().forward().x, -1.0f, 1e-4f) << "the last active one wins";
    b.setActive(false);
    s.frames(1);
    EXPECT_NEAR(watcher.transform().forward().x, 1.0f, 1e-4f);
}

TEST(AutoFollowRigTarget, TakesTheTaggedObjectOfTheModeAndFindsItAgainWhenLost) {
    for (int vr : {0, 1}) {
        // A new scene for each mode, with the setting stored before the rig exists, so the rig
        // starts in the mode under test.
        CameraScene s;
        s.store.setInt(keys::kVr, vr);
        s.host.beginBuild();
        auto& rig = s.host.createObject("Rig").addComponent<AutoFollowRig>();
        s.host.endBuild();
        s.frames(2);
        EXPECT_EQ(rig.target.get(), nullptr) << "nothing to follow yet";

        // The bike appears at run time.
        auto& player = s.host.createObject("Player");
        player.setTag("Player");
        auto& eyes = s.host.createObject("Eyes");
        eyes.setTag("FPS");
        s.frames(1);
        // Both tagged objects are present at once, so the mode alone decides: 1 takes "Player", 0
        // takes "FPS".
        eng::GameObject* wanted = vr == 1 ? &player : &eyes;
        EXPECT_EQ(rig.target.get(), wanted) << "VR " << vr;

        // The old target is switched off, not destroyed, and keeps its tag. The rig has to count
        // an inactive target as lost and settle on the new object with the same tag.
        wanted->setActive(false);
        auto& next = s.host.createObject("Next");
        next.setTag(vr == 1 ? "Player" : "FPS");
        s.frames(1);
        EXPECT_EQ(rig.target.get(), &next) << "VR " << vr;
    }
}

}  // namespace
}  // namespace game::test
