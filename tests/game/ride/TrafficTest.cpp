// Traffic vehicles of the real templates: driving, stopping, meeting each other and the bike,
// leaving behind the bike, one heavy vehicle at a time, overtakes through the close-call volume.

#include "WorldScene.h"

#include "engine/physics/BoxCollider.h"
#include "game/ride/CloseCall.h"

#include <cmath>

using namespace game;
using namespace game::test;

namespace {

// The bike's current place.
glm::vec3 bikeAt(WorldScene& s) {
    return s.bikeObject()->transform().position();
}

// Holds the bike still where it is (it rides at its cruise speed otherwise).
void holdBike() {
    // The speed is a class-wide value, so writing it stops the bike without its object. Offsets
    // taken from `bikeAt` afterwards stay valid while frames run, which lets a test place vehicles
    // at fixed distances.
    btnRace::bikeSpeedValue = 0.0f;
}

}  // namespace

TEST(Traffic, AVehicleDrivesAlongItsOwnHeadingSpinsItsWheelsAndStopsOnTheMessage) {
    WorldScene s;
    s.buildWorldAndStart();
    holdBike();
    const glm::vec3 bike = bikeAt(s);
    // The two vehicles drive 14 units apart sideways, so they pass each other without meeting
    // although they head towards one another.
    auto& ahead = s.vehicle(0, bike + glm::vec3(-7.0f, 0.0f, 100.0f));
    auto& oncoming = s.vehicle(1, bike + glm::vec3(7.0f, 0.0f, 200.0f), true);
    s.frames(1);
    auto* drive = ahead.getComponent<trafficCar>();
    ASSERT_NE(drive, nullptr);
    ASSERT_FALSE(drive->wheelObjs.empty());
    const float speed = drive->speed;
    const float oncomingSpeed = oncoming.getComponent<trafficCar>()->speed;
    EXPECT_GT(speed, 30.0f);
    EXPECT_LT(speed, 110.0f) << "slower than the bike at full throttle";
    // The start positions are taken before both half-second runs below, so the distances checked
    // later cover one full second.
    const glm::vec3 from = ahead.transform().position();
    const glm::vec3 oncomingFrom = oncoming.transform().position();
    const glm::quat wheelFrom = drive->wheelObjs[0]->transform().localRotation();
    // Undrawn, the wheels are left as they are (they only turn for the eye); drawn, they roll.
    s.run(0.5);
    EXPECT_EQ(drive->wheelObjs[0]->transform().localRotation(), wheelFrom);
    // Even an empty callback makes the host a drawing one, and that is what sets the wheels
    // rolling in the second run.
    s.host.drawCallback = [] {};
    s.run(0.5);
    // After 0.5 + 0.5 seconds the distance in units equals the speed in units per second. At a
    // speed of 60 the z difference must be 60, give or take 1.2. The oncoming vehicle faces -Z,
    // hence the minus sign in its check.
    EXPECT_NEAR(ahead.transform().position().z - from.z, speed, speed * 0.02f);
    EXPECT_NEAR(oncoming.transform().position().z - oncomingFrom.z, -oncomingSpeed,
                oncomingSpeed * 0.02f);
    EXPECT_FLOAT_EQ(ahead.transform().position().x, from.x) << "never changes lane";
    EXPECT_GT(eng::math::angle(drive->wheelObjs[0]->transform().localRotation(), wheelFrom), 1.0f);

    EXPECT_EQ(ahead.sendMessage("StopCar"), 1);
    // Read right after the message with no frame in between, so the exact comparison below fails
    // if the vehicle still rolls for a single frame.
    const glm::vec3 stopped = ahead.transform().position();
    s.run(0.5);
    EXPECT_EQ(drive->speed, 0.0f);
    EXPECT_EQ(drive->wheelTurnSpeed, 0.0f);
    EXPECT_EQ(ahead.transform().position(), stopped);
}

TEST(Traffic, VehiclesThatMeetVanishAndTheOnesAroundThemStay) {
    WorldScene s;
    s.buildWorldAndStart();
    holdBike();
    const glm::vec3 bike = bikeAt(s);
    // Head-on in one lane, 60 units apart; a third vehicle in the next lane passes them.
    eng::Ref<eng::GameObject> a = &s.vehicle(0, bike + glm::vec3(-4.0f, 0.0f, 100.0f));
    eng::Ref<eng::GameObject> b = &s.vehicle(1, bike + glm::vec3(-4.0f, 0.0f, 160.0f), true);
    eng::Ref<eng::GameObject> c = &s.vehicle(2, bike + glm::vec3(4.0f, 0.0f, 130.0f), true);
    // The gap shrinks by the sum of both speeds. At 30 units a second each, the 60 units are used
    // up after one second, so 1.5 seconds leave a margin.
    s.run(1.5);
    EXPECT_FALSE(a) << "the vehicles that met are gone";
    EXPECT_FALSE(b);
    EXPECT_TRUE(c) << "a vehicle in the next lane is untouched";
}

TEST(Traffic, TheVehicleTheBikeHitsStopsTurnsAndStays) {
    WorldScene s;
    s.buildWorldAndStart();
    const glm::vec3 bike = bikeAt(s);
    // Same x as the bike and turned towards it. The bike is not held here, so the two close in on
    // each other until the game ends.
    eng::Ref<eng::GameObject> car = &s.vehicle(3, bike + glm::vec3(0.0f, 0.0f, 30.0f), true);
    ASSERT_TRUE(s.runUntil([] { return GamePlayController::isGameEnded; }, 3.0));
    // Longer than the one second after which a vehicle left behind is removed, and time enough for
    // the turn to finish.
    s.run(1.5);
    ASSERT_TRUE(car) << "a collision with the bike does not remove the vehicle";
    auto* drive = car->getComponent<trafficCar>();
    EXPECT_EQ(drive->speed, 0.0f);
    const float yaw = car->transform().eulerAngles().y;
    // Brings the yaw into 0 to 360 whatever its sign: -25 becomes 335, and 25 stays 25. A small
    // negative yaw such as -0.5 becomes 359.5, which is why both 0 and 360 are accepted below. The
    // vehicle started at 180, so one that had not turned would fail.
    const float turn = std::fmod(yaw + 360.0f, 360.0f);
    const bool known = std::abs(turn - 25.0f) < 1.0f || std::abs(turn - 335.0f) < 1.0f ||
                       std::abs(turn) < 1.0f || std::abs(turn - 360.0f) < 1.0f;
    EXPECT_TRUE(known) << "turned to 0 or ±25 degrees, got " << turn;
}

TEST(Traffic, AVehicleGoesOneSecondAfterItIsBehindTheBikeAndOutOfView) {
    WorldScene s;
    s.buildWorldAndStart();
    const glm::vec3 bike = bikeAt(s);
    // A parked vehicle in the next lane that the bike rides past.
    eng::Ref<eng::GameObject> car = &s.vehicle(4, bike + glm::vec3(-7.0f, 0.0f, 40.0f));
    // Written before the first frame and again after it, so the vehicle stands still whichever
    // speed that frame leaves behind.
    car->getComponent<trafficCar>()->speed = 0.0f;
    s.frames(1);
    car->getComponent<trafficCar>()->speed = 0.0f;
    auto* renderer = car->getComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The vehicle must be seen once first. Otherwise the wait for it to go out of view could end
    // at once, before the bike has come near it.
    ASSERT_TRUE(s.runUntil([&] { return renderer->isVisible(); }, 1.0));
    ASSERT_TRUE(s.runUntil([&] { return !renderer->isVisible(); }, 6.0));
    EXPECT_LT(car->transform().position().z, bikeAt(s).z);
    // The second counts from the moment the vehicle went out of view: 0.9 seconds is just short of
    // it, and 0.9 + 0.2 = 1.1 is just past it.
    s.run(0.9);
    EXPECT_TRUE(car) << "still there within the second";
    s.run(0.2);
    EXPECT_FALSE(car);
}

TEST(Traffic, AVehicleOutOfViewAheadOfTheBikeStays) {
    WorldScene s;
    s.buildWorldAndStart();
    holdBike();
    // The camera sits 8 units behind the bike and sees 600 far, so its view ends about 592 ahead
    // of the bike. Starting at 400, the vehicle has some 192 units to drive, which takes 6.4
    // seconds at 30 units a second and fits the limit of 10.
    eng::Ref<eng::GameObject> car = &s.vehicle(5, bikeAt(s) + glm::vec3(-7.0f, 0.0f, 400.0f));
    auto* renderer = car->getComponent<eng::MeshRenderer>();
    ASSERT_TRUE(s.runUntil([&] { return renderer->isVisible(); }, 1.0));
    // It drives away beyond the far plane.
    ASSERT_TRUE(s.runUntil([&] { return !renderer->isVisible(); }, 10.0));
    // Twice the delay after which a vehicle behind the bike is removed, so being out of view is
    // shown not to be enough.
    s.run(2.0);
    EXPECT_TRUE(car);
}

TEST(Traffic, OnlyOneHeavyVehicleIsOnTheRoadAtATime) {
    WorldScene s;
    s.buildWorldAndStart();
    // The search creates and destroys probe vehicles and clears the heavy flag when it finds one,
    // so the road counts as free when the first vehicle below arrives.
    const int heavy = s.templateWhere(true);
    ASSERT_GE(heavy, 0) << "some templates are heavy";
    const glm::vec3 bike = bikeAt(s);
    eng::Ref<eng::GameObject> first = &s.vehicle(heavy, bike + glm::vec3(-7.0f, 0.0f, 60.0f));
    s.frames(1);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    // Parked so that the bike, which is not held in this test, catches up with it and leaves it
    // behind.
    first->getComponent<trafficCar>()->speed = 0.0f;
    eng::Ref<eng::GameObject> second = &s.vehicle(heavy, bike + glm::vec3(7.0f, 0.0f, 300.0f));
    s.frames(1);
    EXPECT_FALSE(second) << "the newcomer goes at its first frame";
    ASSERT_TRUE(first);

    // The bike rides past the parked heavy vehicle; once it is out of view, the road is free.
    ASSERT_TRUE(s.runUntil([&] { return !first; }, 8.0));
    EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    // Placed from the bike's present position, since the bike has ridden on since `bike` was read.
    // Two frames then go by because a rejected newcomer would be gone after its first.
    eng::Ref<eng::GameObject> third = &s.vehicle(heavy, bikeAt(s) + glm::vec3(7.0f, 0.0f, 300.0f));
    s.frames(2);
    EXPECT_TRUE(third);
}

TEST(Traffic, APassCountsAsAnOvertakeOnlyWhenLongerThanTwentyUnits) {
    WorldScene s;
    s.buildWorldAndStart();
    holdBike();
    auto& car = s.vehicle(6, bikeAt(s) + glm::vec3(-7.0f, 0.0f, 300.0f));
    s.frames(1);
    auto* call = car.findChild("CloseCall")->getComponent<CloseCall>();
    ASSERT_NE(call, nullptr);
    auto* bikeCollider = s.bikeObject()->getComponent<eng::Collider>();
    eng::Transform& t = s.bikeObject()->transform();

    struct Case {
        float pass;
        int counted;
    };
    // The trigger handlers are called directly, so the pass is exactly the distance between the
    // two positions set, free of frame steps. Exactly 20 does not count and 20.01 does, which pins
    // the limit as strictly greater.
    for (const Case& c : {Case{20.0f, 0}, Case{20.01f, 1}, Case{5.0f, 0}, Case{64.0f, 1}}) {
        GamePlayController::overTakes = 0;
        t.setPosition({1.0f, 0.0f, 100.0f});
        call->onTriggerEnter(*bikeCollider);
        t.setPosition({1.0f, 0.0f, 100.0f + c.pass});
        call->onTriggerExit(*bikeCollider);
        EXPECT_EQ(GamePlayController::overTakes, c.counted) << "a pass of " << c.pass;
    }
    // Other objects do not count.
    GamePlayController::overTakes = 0;
    auto& other = s.vehicle(7, {50.0f, 0.0f, 0.0f});
    auto* otherCollider = other.getComponent<eng::Collider>();
    call->onTriggerEnter(*otherCollider);
    // A way of 80 units would be long enough for the bike, so only the identity of the collider
    // can keep the count at 0.
    other.transform().setPosition({50.0f, 0.0f, 80.0f});
    call->onTriggerExit(*otherCollider);
    EXPECT_EQ(GamePlayController::overTakes, 0);
}

TEST(Traffic, OvertakingAVehicleInTheNextLaneCountsThroughItsVolume) {
    WorldScene s;
    s.buildWorldAndStart();
    // The bike cruises between lanes; a slow vehicle ahead in the lane beside it.
    btnRace::bikeSpeedValue = 5.0f;
    const glm::vec3 bike = bikeAt(s);
    auto& car = s.vehicle(3, {bike.x - 4.0f, 0.0f, bike.z + 80.0f});
    s.frames(1);
    // Set after the first frame, so that the bike gains on the vehicle and can pass it within the
    // five seconds.
    car.getComponent<trafficCar>()->speed = 20.0f;
    GamePlayController::overTakes = 0;
    // Waiting until the bike is 40 units ahead gives it room to leave the close-call volume before
    // the count is read.
    ASSERT_TRUE(
        s.runUntil([&] { return bikeAt(s).z > car.transform().position().z + 40.0f; }, 5.0));
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(GamePlayController::overTakes, 1);
}

TEST(Traffic, OncomingVehiclesOnlyInTheFirstTwoLanesOfTwoWayTraffic) {
    for (int mode : {0, 1}) {
        WorldScene s;
        // The mode is chosen before the world is built, and a fresh scene is made for each mode,
        // so no vehicle carries over between them.
        levelSelection::trafficMode = mode;
        s.buildWorldAndStart();
        holdBike();
        int oncoming = 0, spawned = 0;
        for (int i = 0; i < 40; ++i) {
            const std::size_t before = s.host.objects().size();
            s.director->GenerateTraffic();
            s.frames(1);
            // New objects are looked for from the old end of the host's list onwards. Ones already
            // destroyed in the frame, such as a rejected heavy vehicle, and ones that are not
            // traffic are skipped.
            for (std::size_t k = before; k < s.host.objects().size(); ++k) {
                auto& o = *s.host.objects()[k];
                if (o.isDestroyed() || !o.getComponent<trafficCar>()) continue;
                ++spawned;
                const float x = o.transform().position().x;
                const bool facing = o.transform().forward().z < 0.0f;
                const bool firstTwo = x == s.lanes[0] || x == s.lanes[1];
                // In mode 0 the right side is false for every lane; in mode 1 it is true just for
                // lanes 0 and 1. The check therefore fails both for a wrong-way vehicle and for a
                // missing oncoming one.
                EXPECT_EQ(facing, mode == 1 && firstTwo) << "lane " << x;
                oncoming += facing ? 1 : 0;
            }
            // The road is emptied after each round, so vehicles of different rounds cannot meet
            // and vanish. The heavy flag is cleared too, or a heavy vehicle of the next round
            // could be turned away.
            for (auto* car : s.host.findObjectsOfType<trafficCar>())
                s.host.destroy(car->gameObject());
            JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
            s.frames(1);
        }
        // Guards against an empty pass: with nothing spawned, the lane checks above would not have
        // run at all.
        EXPECT_GT(spawned, 20);
        if (mode == 1) {
            EXPECT_GT(oncoming, 0);
        }
    }
}

TEST(Traffic, VehiclesFarBehindOrFarAheadOfTheBikeLeaveTheRoad) {
    WorldScene s;
    s.buildWorldAndStart();
    holdBike();
    const int heavy = s.templateWhere(true);
    const glm::vec3 bike = bikeAt(s);
    // Out of view to the side while still ahead, it never hears that it fell behind.
    eng::Ref<eng::GameObject> behind = &s.vehicle(heavy, bike + glm::vec3(-7.0f, 0.0f, -200.0f));
    eng::Ref<eng::GameObject> ahead = &s.vehicle(1, bike + glm::vec3(7.0f, 0.0f, 1500.0f));
    eng::Ref<eng::GameObject> near = &s.vehicle(2, bike + glm::vec3(7.0f, 0.0f, -60.0f));
    s.frames(1);
    // Parked in place: both face +Z and would otherwise drive up towards the held bike.
    behind->getComponent<trafficCar>()->speed = 0.0f;
    near->getComponent<trafficCar>()->speed = 0.0f;
    // The flag has to be set at this point, or finding it clear at the end would prove nothing
    // about the removal freeing the road.
    ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    s.run(1.1);
    EXPECT_FALSE(behind);
    EXPECT_FALSE(ahead);
    EXPECT_TRUE(near) << "close behind the bike it stays until it is out of view";
    EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene) << "the road is free again";
}
