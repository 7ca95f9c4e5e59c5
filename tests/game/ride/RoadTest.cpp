// The endless road: block moves, their lock, and the real road always reaching past the far
// plane ahead of a fast bike.

#include "WorldScene.h"

#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <utility>

using namespace game;
using namespace game::test;

namespace {

// Two blocks that name each other, and a stand-in for the bike's collider.
struct TwoBlocks : ::testing::Test {
    eng::FrameHost host{3};
    eng::GameObject* a = nullptr;
    eng::GameObject* b = nullptr;
    RoadGenerator* genA = nullptr;
    eng::BoxCollider* bike = nullptr;
    eng::BoxCollider* car = nullptr;

    void SetUp() override {
        // The block count and the ride's events are static, so they are reset both before and
        // after each test. One test leaves the count above 41, while others rely on it starting at
        // 1.
        resetRideState();
        resetWorldState();
        host.beginBuild();
        a = &host.createObject("RoadBlockA");
        b = &host.createObject("RoadBlockB");
        // B is turned a quarter, so "its own Z" is the world's X.
        b->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        genA = &a->addComponent<RoadGenerator>();
        genA->otherRoadBlock = b;
        // Each accepted trigger shifts the partner by this much, so the tests expect 100 and then
        // 200.
        genA->BlockDistance = 100.0f;
        auto& rider = host.createObject("Bike");
        rider.setTag("Player");
        bike = &rider.addComponent<eng::BoxCollider>();
        auto& vehicle = host.createObject("Car");
        vehicle.setTag("trafficCar");
        car = &vehicle.addComponent<eng::BoxCollider>();
        host.endBuild();
        run(1);
    }
    void TearDown() override {
        resetRideState();
        resetWorldState();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            host.runFrame(1.0 / 64.0);
    }
};

}  // namespace

// Three entries fall inside one lock period and only the first counts. The partner takes the count
// as it stood before the move, so it becomes road1 while the count goes on to 2. With B turned a
// quarter, a shift of 100 along its own Z shows up in x and leaves z at 0.
TEST_F(TwoBlocks, TheBikeMovesThePartnerAlongItsOwnZOnceWithinTheLock) {
    genA->onTriggerEnter(*bike);
    genA->onTriggerEnter(*bike);  // again at once: locked
    run(16);                      // 0.25 s
    genA->onTriggerEnter(*bike);
    EXPECT_EQ(b->name(), "road1");
    EXPECT_EQ(RoadGenerator::roadBlockCount, 2);
    EXPECT_NEAR(b->transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(b->transform().position().z, 0.0f, 1e-3f);

    // 16 and 17 frames make 33/64 s, about 0.516 s, just past the half second. One frame fewer
    // would land exactly on the boundary.
    run(17);  // past 0.5 s: unlocked
    EXPECT_FALSE(genA->justOnce);
    genA->onTriggerEnter(*bike);
    EXPECT_EQ(b->name(), "road2");
    EXPECT_NEAR(b->transform().position().x, 200.0f, 1e-3f);
}

TEST_F(TwoBlocks, OtherCollidersMoveNothing) {
    car->gameObject().setTag("trafficCar");
    genA->onTriggerEnter(*car);
    car->gameObject().setTag("coin");
    genA->onTriggerEnter(*car);
    // Name, count and lock must all stay untouched. If an ignored collider took the lock, a bike
    // arriving within the next half second would move nothing.
    EXPECT_EQ(b->name(), "RoadBlockB");
    EXPECT_EQ(RoadGenerator::roadBlockCount, 1);
    EXPECT_FALSE(genA->justOnce);
}

TEST_F(TwoBlocks, ACrashRightAfterAMoveKeepsTheBlockLockedForTheRun) {
    genA->onTriggerEnter(*bike);
    playerBIKEControl::gameEnded.raise();
    // 128 frames are 2 s, four times the usual lock, so a pending unlock would have shown by now.
    run(128);
    EXPECT_TRUE(genA->justOnce);
    genA->onTriggerEnter(*bike);
    EXPECT_EQ(b->name(), "road1") << "moved once only";
}

TEST_F(TwoBlocks, TheBlockCountCarriesOverToTheNextRun) {
    RoadGenerator::roadBlockCount = 41;
    genA->onTriggerEnter(*bike);
    EXPECT_EQ(b->name(), "road41");
}

TEST(RideRoad, TheRealRoadAlwaysReachesPastTheFarPlaneAndUnderTheCamera) {
    WorldScene s;
    s.buildWorldAndStart();
    // Full throttle under nitrous: the fastest the bike can go.
    btnRace::bikeSpeedValue = 6.2f;
    playerBIKEControl::isDoubleSpeed = 1.4f;
    const int blocks = static_cast<int>(s.roadBlocks().size());
    ASSERT_GE(blocks, 3);
    float bikeZ = 0;
    for (int frame = 0; frame < 64 * 40; ++frame) {
        s.frames(1);
        // Leaving before bikeZ is updated keeps the last position of the live ride for the checks
        // after the loop.
        if (GamePlayController::isGameEnded) break;  // traffic may end the ride: enough seen
        bikeZ = s.bikeObject()->transform().position().z;
        std::vector<std::pair<float, float>> spans;
        for (auto* g : s.roadBlocks()) {
            const float z = g->transform().position().z;
            // A move carries a block over the whole ring, so one block covers only its share: with
            // three blocks and a BlockDistance of 300, each is 100 long.
            spans.push_back({z, z + g->BlockDistance / static_cast<float>(blocks)});
        }
        // Moves change which block comes first, so the spans are sorted by start and one sweep can
        // find a gap.
        std::sort(spans.begin(), spans.end());
        float reach = spans.front().first;
        ASSERT_LE(reach, bikeZ - 20.0f) << "road under the camera at frame " << frame;
        for (const auto& [from, to] : spans) {
            ASSERT_LE(from, reach + 0.01f) << "a gap in the road at frame " << frame;
            // The maximum keeps the reach from shrinking when a span ends inside one already
            // passed.
            reach = std::max(reach, to);
        }
        ASSERT_GE(reach, bikeZ + 620.0f) << "the road ends too soon at frame " << frame;
    }
    // The loop may stop early when traffic ends the ride, so these checks make sure enough road
    // was ridden for the sweep to mean something.
    EXPECT_GT(bikeZ, GamePlayController::kStartZ + 2000.0f) << "the bike rode far";
    EXPECT_GT(RoadGenerator::roadBlockCount, 10);
    // The count is the next number to hand out, so the newest block carries the one before it: at
    // a count of 12 that is road11.
    EXPECT_NE(s.host.find("road" + std::to_string(RoadGenerator::roadBlockCount - 1)), nullptr);
}
