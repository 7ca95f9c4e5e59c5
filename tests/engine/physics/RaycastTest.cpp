#include "PhysicsFixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// Along +Z from the origin: a solid box at 5, a trigger at 10, and a body of two boxes at 15/17.
struct Raycasts : PhysicsTest {
    GameObject* wall = &box("wall", {0, 0, 5});
    GameObject* zone = &box("zone", {0, 0, 10}, glm::vec3(1.0f), true);
    GameObject* truck = nullptr;
    Raycasts() {
        truck = &host.createObject("truck");
        truck->transform().setPosition({0, 0, 15});
        body(*truck, true);
        box("cab", {0, 0, 0}, glm::vec3(1.0f), false, truck);
        box("trailer", {0, 0, 2}, glm::vec3(1.0f), false, truck);
    }
};

}  // namespace

TEST_F(Raycasts, NearestHitComesWithItsDistancePointAndNormal) {
    auto hit = world.raycast({0, 0, 0}, {0, 0, 2});  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, wall);
    EXPECT_EQ(hit->collider, wall->getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

TEST_F(Raycasts, AllHitsComeNearestFirstTriggersIncludedUnlessSkipped) {
    auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 4u);
    const char* names[] = {"wall", "zone", "cab", "trailer"};
    const float distances[] = {4.5f, 9.5f, 14.5f, 16.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].gameObject->name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f) << names[i];
    }
    EXPECT_EQ(hits[2].rigidbody, truck->getComponent<Rigidbody>());

    auto solids = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100, false);
    ASSERT_EQ(solids.size(), 3u);
    EXPECT_EQ(solids[1].gameObject->name(), "cab");

    // From beyond the wall the trigger is the nearest, or skipped on request.
    auto toZone = world.raycast({0, 0, 7}, {0, 0, 1});
    ASSERT_TRUE(toZone);
    EXPECT_EQ(toZone->gameObject, zone);
    auto pastZone = world.raycast({0, 0, 7}, {0, 0, 1}, 100, false);
    ASSERT_TRUE(pastZone);
    EXPECT_EQ(pastZone->gameObject->name(), "cab");
    // The far box of the compound body is told apart from the near one.
    auto back = world.raycast({0, 0, 30}, {0, 0, -1});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameObject->name(), "trailer");
}

TEST_F(Raycasts, MissesWhenTooShortPointingAwayOrBeside) {
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(world.raycast({0, 2, 0}, {0, 0, 1}));
    EXPECT_TRUE(world.raycastAll({0, 0, 0}, {0, 0, 1}, 4.4f).empty());
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0})) << "no direction: logged, no hit";
}

TEST_F(Raycasts, SeesCollidersWhereTheLastStepOrASyncLeftThem) {
    wall->transform().setPosition({0, 0, 3});
    auto before = world.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->distance, 4.5f, 1e-3f);
    world.syncTransforms();
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 2.5f, 1e-3f);
    wall->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1})->gameObject, zone);
}

// A dynamic body moved away and back between two steps is found where it is after each move:
// the move back is sent to the broadphase too, though the body then stands where the step left
// it.
TEST_F(Raycasts, ADynamicBodyMovedAwayAndBackIsFoundWhereItIs) {
    wall->getComponent<BoxCollider>()->setEnabled(false);
    zone->getComponent<BoxCollider>()->setEnabled(false);
    auto& ball = box("ball", {0, 0, 5});
    auto& rb = body(ball);
    steps(2);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at = rb.position();
        rb.setPosition({20, 0, 5});
        auto away = world.raycast({20, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(away);
        EXPECT_EQ(away->gameObject, &ball) << "move " << i;
        EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1})->gameObject->name(), "cab");
        rb.setPosition(at);
        auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject, &ball) << "move " << i;
        steps(1);
    }
}
