// The names scripts, timers, tweens and messages reach the ride by.

#include "RideScene.h"

#include "game/ride/RideClasses.h"

using namespace game;
using namespace game::test;

// Reads class-wide values by name with no scene and no instance. Three get values other than their
// defaults, so the text must come from the live variable; the rest show what resetRideState()
// sets.
TEST(RideNames, ScriptsReadClassWideValuesBeforeAnySceneExists) {
    resetRideState();
    registerRideClasses();
    playerBIKEControl::CurrentBikeSpeed = 12.5f;
    GamePlayController::score = 42;
    btnRace::bikeSpeedValue = 3.25f;
    struct Case {
        const char* className;
        const char* value;
        const char* text;
    };
    for (const Case& c :
         {Case{"playerBIKEControl", "CurrentBikeSpeed", "12.5"},
          Case{"playerBIKEControl", "bikeFuel", "100"}, Case{"GamePlayController", "score", "42"},
          Case{"GamePlayController", "isGameEnded", "false"},
          Case{"btnRace", "bikeSpeedValue", "3.25"}, Case{"btnRace", "bikeBrakeMax", "5"},
          Case{"UIControl", "isBrakesOn", "false"}, Case{"SoundController", "_tempVol", "1"},
          Case{"BIKECamera", "camIndex", "3"}, Case{"CameraModes", "fpsmode", "true"},
          Case{"levelSelection", "trafficMode", "0"},
          Case{"coinControl", "isONMagetPower", "false"}}) {
        auto* info = eng::ClassInfo::find(c.className);
        ASSERT_NE(info, nullptr) << c.className;
        auto* value = info->value(c.value);
        ASSERT_NE(value, nullptr) << c.className << "." << c.value;
        EXPECT_TRUE(value->classWide);
        // A class-wide value needs no object, so null is passed here; the instance value carBody
        // in the next test is read through the bike instead.
        EXPECT_EQ(value->get(nullptr), c.text) << c.className << "." << c.value;
    }
    resetRideState();
}

TEST(RideNames, TimersAndMessagesReachTheirMethodsAndInstancesArePublished) {
    registerRideClasses();
    auto& director = eng::ClassInfo::of<GamePlayController>();
    // These are looked up as strings, so renaming a method without its registration would not be
    // caught by the compiler.
    for (const char* name :
         {"OnGameStart", "FuelDecrease", "GenerateTraffic", "generatePowerups", "GenerateDynamites",
          "GenerateFuelCans", "FuelAlertManagement", "generateCoins", "gameEndMenuActive"})
        EXPECT_NE(director.method(name), nullptr) << name;
    EXPECT_NE(eng::ClassInfo::of<playerBIKEControl>().method("bringBikeToGround"), nullptr);

    RideScene s;
    s.buildAndStart();
    for (const char* className : {"UIControl", "SoundController", "NitrousIndicator"}) {
        // First the name must be registered, then calling it must yield an object, which needs the
        // running scene built above.
        auto* published = eng::ClassInfo::find(className)->instance("Static");
        ASSERT_NE(published, nullptr) << className;
        EXPECT_NE((*published)(), nullptr) << className;
    }
    // An object reference reads as the object's name; the template happens to call that child
    // "carBody" like the field.
    EXPECT_EQ(eng::ClassInfo::of<playerBIKEControl>().value("carBody")->get(s.bike()), "carBody");
}

TEST(BikeWheels, SpinAboutTheirOwnXAxisAndTheMotorFollowsTheThrottle) {
    RideScene s;
    s.buildAndStart();
    auto& wheel = *s.bike()->wheelObjs[0];
    const glm::quat before = wheel.transform().localRotation();
    s.frames(8);  // 8/64 s at 360 degrees a second
    // 8 frames of 1/64 second at 360 degrees a second make 45 degrees. Multiplying on the right
    // turns the wheel about its own axis.
    const glm::quat want = before * eng::math::euler({-45.0f, 0.0f, 0.0f});
    EXPECT_LT(eng::math::angle(wheel.transform().localRotation(), want), 1e-2f);
    EXPECT_NEAR(s.bikeObject()->getComponent<eng::AudioSource>()->pitch(), 1.0f / 6.0f, 1e-6);
    // The drive integrator runs in the next frame, so its value, maximum and minimum are all
    // zeroed to keep the speed at zero.
    btnRace::bikeSpeedValue = 0.0f;
    btnRace::bikeSpeedMax = 0.0f;
    s.race->bikeSpeedMin = 0.0f;
    s.frames(1);
    EXPECT_FLOAT_EQ(s.bikeObject()->getComponent<eng::AudioSource>()->pitch(), 0.1f)
        << "the pitch never drops below 0.1";
}
