/*
 * Steps small scenes of boxes and rigid bodies through 0.02 s frames, then checks where the bodies
 * ended up, how fast they move and which contacts were reported. Components such as Driver, Mover
 * and Glider act in fixedUpdate, before the world steps; Probe appends each hook to the shared
 * events() list, which log() turns into text for the matchers. The fixture clears that list for
 * every test, so a log covers the whole run of one test. Expected numbers are worked out from
 * sizes, speeds and step counts, so changing one of these means working out the others again.
 */
#include "PhysicsFixture.h"

using namespace eng;
using namespace eng::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using Bodies = PhysicsTest;

TEST_F(Bodies, VelocityDrivenBoxHittingAKinematicBoxCollidesOnceOnBothSides) {
    auto& car = box("car", {3, 0, 0}, {1, 1.5f, 2});
    body(car, true);
    car.addComponent<Probe>();
    auto& bike = box("bike", {0, 0, 0});
    auto& rb = body(bike);
    bike.addComponent<Driver>().velocity = {5, 0, 0};
    bike.addComponent<Probe>();

    // The gap is 2 (nose at 0.5, tail at 2.5) and closes by 5 × 0.02 = 0.1 a step, so contact
    // comes after about 20 steps. The other half of the run keeps pushing, which would show a
    // collision reported again.
    steps(40);
    ASSERT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("car<-bike"),
                                                     ::testing::EndsWith("bike<-car")));
    // Both reports describe the same contact from opposite ends, so the receiver decides which
    // object counts as the other one and which signs to expect.
    for (const auto& e : events()) {
        const Collision& c = e.collision;
        const bool atBike = e.receiver == "bike";
        GameObject& other = atBike ? car : bike;
        EXPECT_EQ(c.collider, other.getComponent<BoxCollider>());
        EXPECT_EQ(c.gameObject, &other);
        EXPECT_EQ(c.rigidbody, other.getComponent<Rigidbody>());
        EXPECT_EQ(c.thisCollider, (atBike ? bike : car).getComponent<BoxCollider>());
        // An assertion rather than an expectation, because contacts[0] is read next.
        ASSERT_FALSE(c.contacts.empty());
        // Normals point from the other side towards the receiver.
        EXPECT_NEAR(c.contacts[0].normal.x, atBike ? -1.0f : 1.0f, 1e-3f);
        EXPECT_NEAR(c.contacts[0].point.x, 2.5f, 0.1f)
            << "where the bike's nose meets the car's tail";
        // This is the receiver's velocity minus the other's: 5 − 0 at the bike and 0 − 5 at the
        // car. It is the speed of the approach, although the contact stops the bike.
        EXPECT_NEAR(c.relativeVelocity.x, atBike ? 5.0f : -5.0f, 1e-3f);
    }
    // The tail at 2.5 less the bike's half length of 0.5 leaves its centre at 2.0.
    EXPECT_NEAR(bike.transform().position().x, 2.0f, 0.1f)
        << "pressed against the car, not into it";
    EXPECT_NEAR(car.transform().position().x, 3.0f, 1e-6f) << "a kinematic body is not pushed";
    EXPECT_NEAR(rb.position().x, bike.transform().position().x, 1e-6f);
}

// The ground has a collider but no Rigidbody, yet its probe is told of the landing too. Its top is
// at −0.5 + 0.5 = 0, so the unit crate rests with its centre at 0.5.
TEST_F(Bodies, DroppedBoxRestsOnTheGroundWithoutSinking) {
    auto& ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.addComponent<Probe>();
    auto& crate = box("crate", {0, 3, 0});
    auto& rb = body(crate, false, true);
    rb.setMass(5);
    crate.addComponent<Probe>();
    // Falling 2.5 units takes about 0.7 s, or 36 steps; the rest of the 3 s lets the crate settle,
    // so that its speed can be compared with zero.
    steps(150);
    EXPECT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("crate<-ground"),
                                                     ::testing::EndsWith("ground<-crate")));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

TEST_F(Bodies, GravityForcesAndVelocityMoveTheBodyAsTheyShould) {
    auto& o = host.createObject("o");
    auto& rb = body(o, false, true);
    rb.setMass(2);
    world.setGravity({0, -10, 0});
    steps(1);
    // Gravity is an acceleration, so the mass of 2 plays no part: −10 × 0.02 = −0.2.
    EXPECT_NEAR(rb.velocity().y, -0.2f, 1e-5f);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 0});
    rb.addForce({4, 0, 0}, ForceMode::Force);  // 2 u/s² for one step
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 0.04f, 1e-5f);
    // An impulse is divided by the mass and shows at once, without a step: 0.04 + 1 / 2 = 0.54.
    rb.addForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 0.54f, 1e-5f);
    // VelocityChange ignores the mass and also acts at once, adding the full 1.
    rb.addForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.velocity().x, 1.54f, 1e-5f);
    // Acceleration ignores the mass but waits for the step: 1 × 0.02 takes 1.54 to 1.56.
    rb.addForce({1, 0, 0}, ForceMode::Acceleration);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 1.56f, 1e-5f) << "forces last one step only";
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 1.56f, 1e-5f);

    // A velocity set in update is the one the next steps move with.
    glm::vec3 before = o.transform().position();
    rb.setVelocity({0, 0, 30});
    steps(2);
    // Two steps at 30 u/s cover 2 × 0.02 × 30 = 1.2.
    EXPECT_NEAR(o.transform().position().z - before.z, 1.2f, 1e-4f);
    rb.setDrag(10);
    steps(1);
    // Drag takes off a linear share per step, 1 − 10 × 0.02 = 0.8, giving 24. An exponential decay
    // would give about 24.56 and fail the tolerance.
    EXPECT_NEAR(rb.velocity().z, 30 * 0.8f, 1e-3f);
}

namespace {

// One obstacle and the outcome expected of the bike that is driven at it.
struct TunnelCase {
    const char* name;
    glm::vec3 obstacleSize;
    // Centre of the obstacle along z; its near face lies half its depth before this.
    float obstacleZ;
    bool continuous;
    bool expectStop;
};

class FastBody : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

}  // namespace

// The bike (1 × 1.5 × 2) at 150 u/s moves 3 units a step; the obstacle sits between two of its
// step positions, so only a swept test sees it.
TEST_P(FastBody, DoesNotPassThroughAnObstacle) {
    const TunnelCase& tc = GetParam();
    auto& car = box("car", {0, 0.75f, tc.obstacleZ}, tc.obstacleSize);
    body(car, true);
    car.addComponent<Probe>();
    auto& bike = host.createObject("bike");
    bike.addComponent<Probe>();
    // The box sits on a child while the Rigidbody sits on the bike. The bike's probe therefore
    // receives the hook, but the car sees the collider's own object, which is why the log reads
    // "car<-shell" and "bike<-car".
    box("shell", {0, 0.75f, 0}, {1, 1.5f, 2}, false, &bike);
    auto& rb = body(bike);
    rb.setContinuousDetection(tc.continuous);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);  // the game turns the bike itself
    bike.addComponent<Driver>().velocity = {0, 0, 150};

    steps(40);
    // For the car this is 50 − 2 = 48, for the thin wall 49.5 − 0.1 = 49.4.
    const float frontFace = tc.obstacleZ - tc.obstacleSize.z / 2;
    if (tc.expectStop) {
        EXPECT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("car<-shell"),
                                                         ::testing::EndsWith("bike<-car")));
        EXPECT_LT(bike.transform().position().z, frontFace);
        // The nose is 1 ahead of the bike's origin, so a stopped bike stands near frontFace − 1;
        // the bound leaves another 0.5 for stopping short.
        EXPECT_GT(bike.transform().position().z, frontFace - 1.5f);
    } else {
        EXPECT_THAT(log("collide"), IsEmpty());
        // Unhindered, 40 steps of 3 units reach z = 120, well beyond 49.5 + 50.
        EXPECT_GT(bike.transform().position().z, tc.obstacleZ + 50);
    }
}

// Catching up with a slower vehicle: every step the sweep stops the bike just short of the
// vehicle's tail, which has moved on by the next step, so Bullet itself never sees them touch.
// Being stopped by a solid is touching it: the collision is reported once, on both sides.
TEST_F(Bodies, AFastBodyStoppedBehindAMovingBodyCollidesWithIt) {
    auto& car = box("car", {0, 0.75f, 30}, {2, 1.5f, 4});
    body(car, true);
    car.addComponent<Probe>();
    // The car gains 1.24 a step and the bike 2.2, so the gap of 27 between nose and tail closes by
    // 0.96 a step, in about 29 steps. The remaining steps repeat the stop many times, yet only one
    // collision per side may be logged.
    car.addComponent<Mover>().delta = {0, 0, 62.0f * 0.02f};
    auto& bike = host.createObject("bike");
    bike.addComponent<Probe>();
    box("shell", {0, 0.75f, 0}, {1, 1.5f, 2}, false, &bike);
    auto& rb = body(bike);
    rb.setContinuousDetection(true);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    bike.addComponent<Driver>().velocity = {0, 0, 110};

    steps(120);
    EXPECT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("car<-shell"),
                                                     ::testing::EndsWith("bike<-car")));
    // Half the car (2) plus half the bike (1) puts the centres at least 3 apart; 0.1 of that is
    // tolerance.
    EXPECT_LT(bike.transform().position().z, car.transform().position().z - 2.9f)
        << "held behind the car's tail";
}

// The wall spans z 49.4 to 49.6. At step 16 the bike is at 48 with its nose at 49, and at step 17
// it is at 51 with its tail at 50, so no step position overlaps the wall. Moving the wall or
// changing the speed can break the case without a sweep.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, FastBody,
    ::testing::Values(TunnelCase{"Car", {2, 1.5f, 4}, 50.0f, true, true},
                      TunnelCase{"ThinWall", {4, 3, 0.2f}, 49.5f, true, true},
                      TunnelCase{
                          "ThinWallWithoutSweepIsMissed", {4, 3, 0.2f}, 49.5f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A set of constraints and the freedom that should be left to a body under it.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    glm::bvec3 moves;  // axes along which the body may still move
    bool turns;        // whether it may still turn
};

class Frozen : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

}  // namespace

TEST_P(Frozen, FrozenAxesNeitherMoveNorTurn) {
    const FreezeCase& tc = GetParam();
    auto& o = box("o", {1, 2, 3});
    // Gravity stays on, so a frozen y axis has to hold against it as well as against the pushes
    // below.
    auto& rb = body(o, false, true);
    rb.setConstraints(tc.constraints);
    rb.setVelocity({2, 3, 4});
    rb.setAngularVelocity({1, 2, 3});
    const glm::vec3 start = o.transform().position();
    for (int i = 0; i < 20; ++i) {
        // Forces and torques last one step, so they are given again before each one to keep
        // pressing on the frozen axes.
        rb.addForce({5, 5, 5});
        rb.addTorque({1, 1, 1});
        steps(1);
    }
    const glm::vec3 moved = o.transform().position() - start;
    for (int axis = 0; axis < 3; ++axis) {
        if (tc.moves[axis]) {
            // The starting velocity alone carries x by 2 × 0.02 × 20 = 0.8, so 0.5 tells real
            // motion from drift.
            EXPECT_GT(std::abs(moved[axis]), 0.5f) << "axis " << axis;
        } else {
            EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
        }
    }
    // The box starts unrotated, so the angle of its rotation is the whole turn it has made.
    const float turned = glm::degrees(glm::angle(o.transform().rotation()));
    if (tc.turns) {
        EXPECT_GT(turned, 10.0f);
    } else {
        EXPECT_NEAR(turned, 0.0f, 0.01f);
        // The reported spin must be zero too; holding the pose alone is not enough.
        EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Frozen,
    ::testing::Values(
        FreezeCase{"None", RigidbodyConstraints::None, {true, true, true}, true},
        FreezeCase{"PositionY", RigidbodyConstraints::FreezePositionY, {true, false, true}, true},
        FreezeCase{"PositionXZRotation",
                   RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation,
                   {false, true, false},
                   false},
        FreezeCase{"All", RigidbodyConstraints::FreezeAll, {false, false, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, FrozenRotationOnTwoAxesTurnsOnlyAboutTheThird) {
    auto& o = box("o", {0, 0, 0});
    auto& rb = body(o);
    rb.setConstraints(RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationZ);
    // Without drag the spin about y stays at 2 rad/s, which the exact angle below relies on.
    rb.setAngularDrag(0);
    rb.setAngularVelocity({3, 2, 3});
    steps(10);
    glm::vec3 axis = glm::axis(o.transform().rotation());
    // The sign is dropped because the same rotation can be written about y or about −y.
    EXPECT_NEAR(std::abs(axis.y), 1.0f, 1e-4f);
    // Ten steps last 0.2 s, so the turn is 2 × 0.2 = 0.4 rad, about 22.9 degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(o.transform().rotation())), glm::degrees(2 * 0.2f), 0.05f);
}

TEST_F(Bodies, KinematicBodyReportsTheSpeedItsTransformMoves) {
    auto& car = box("car", {0, 0, 0});
    auto& rb = body(car, true);
    car.addComponent<Mover>().delta = {0, 0, 0.5f};
    steps(3);
    // The speed comes from the distance moved in a step: 0.5 / 0.02 = 25.
    EXPECT_NEAR(rb.velocity().z, 25.0f, 1e-3f);
    rb.setVelocity({100, 0, 0});  // ignored: the transform leads
    steps(1);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1e-6f);

    // With the Mover off, the two moves below are the only source of speed.
    car.getComponent<Mover>()->setEnabled(false);
    rb.movePosition(rb.position() + glm::vec3(0, 0.2f, 0));
    steps(1);
    // 0.2 / 0.02 = 10; setPosition covers the same distance next and must read as zero.
    EXPECT_NEAR(rb.velocity().y, 10.0f, 1e-3f) << "a move carries speed";
    rb.setPosition(rb.position() + glm::vec3(0, 0.2f, 0));
    steps(1);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-3f) << "a teleport does not";
}

TEST_F(Bodies, WorldMadeAfterTheSceneTakesItsBodiesAndColliders) {
    FrameHost other(9);
    auto& o = other.createObject("o");
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    // Set before any world exists for this host, so the body has to keep it until one takes it
    // over.
    rb.setVelocity({1, 0, 0});
    PhysicsWorld late(other);
    EXPECT_EQ(late.bodyCount(), 1u);
    EXPECT_EQ(late.colliderCount(), 1u);
    EXPECT_EQ(PhysicsWorld::of(other), &late);
    EXPECT_EQ(PhysicsWorld::of(host), &world);
    // The fixture's world still belongs to its own host, but current() gives the one made last.
    EXPECT_EQ(PhysicsWorld::current(), &late);
    for (int i = 0; i < 5; ++i)
        other.runFrame(0.02);
    // Five steps at 1 u/s: 5 × 0.02 = 0.1.
    EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-5f);
}

TEST_F(Bodies, FastBodyRidesAlongTheRoadUnderGravity) {
    // The sweep must not catch the road the bike slides on.
    box("road", {0, -0.5f, 500}, {10, 1, 1200});
    auto& bike = host.createObject("bike");
    bike.addComponent<Probe>();
    box("shell", {0, 0.75f, 0}, {1, 1.5f, 2}, false, &bike);
    auto& rb = body(bike, false, true);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    steps(20);  // settle on the road
    const float startZ = bike.transform().position().z;
    struct Throttle : Component {
        void fixedUpdate() override {
            auto* rb = getComponent<Rigidbody>();
            // Keeps the body's own y velocity, so gravity and the road's support go on acting; a
            // Driver would overwrite it in every step.
            rb->setVelocity({0, rb->velocity().y, 150});
        }
    };
    bike.addComponent<Throttle>();
    steps(100);
    // 100 steps of 3 units make 300, and the tolerance is a little over one step.
    EXPECT_NEAR(bike.transform().position().z - startZ, 300.0f, 3.5f);
    EXPECT_NEAR(bike.transform().position().y, 0.0f, 0.02f);
    // The shell's underside starts level with the road's top at y = 0, so contact comes in step 1.
    // Any later entry would mean the contact was lost and made again while sliding.
    EXPECT_THAT(log("collide"), ElementsAre("1 bike<-road")) << "one contact since landing";
}

TEST_F(Bodies, KinematicTurnedDynamicFallsAndDynamicTurnedKinematicHolds) {
    auto& o = box("o", {0, 10, 0});
    auto& rb = body(o, true, true);
    steps(5);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.0f);
    rb.setKinematic(false);
    steps(5);
    // Velocity is updated before position, so the five steps fall 1 + 2 + 3 + 4 + 5 = 15 units of
    // g × dt². The sum also shows that no fall speed built up while the body was kinematic.
    EXPECT_NEAR(o.transform().position().y, 10 - 9.81f * 0.02f * 0.02f * 15, 1e-4f);
    rb.setKinematic(true);
    const float y = o.transform().position().y;
    steps(5);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
}

TEST_F(Bodies, WorldDestroyedBeforeItsSceneLeavesTheComponentsInert) {
    // Run under the sanitizer build.
    FrameHost other(5);
    // Held by pointer so that the world can be destroyed while its host and components live on.
    auto late = std::make_unique<PhysicsWorld>(other);
    auto& o = other.createObject("o");
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    rb.setVelocity({1, 0, 0});
    other.runFrame(0.02);
    late.reset();
    EXPECT_EQ(rb.world(), nullptr);
    EXPECT_EQ(o.getComponent<BoxCollider>()->world(), nullptr);
    // From here on each setter, frame and removal runs on components whose world() is null, and
    // must work without one.
    rb.setVelocity({2, 0, 0});
    rb.addForce({1, 0, 0});
    other.runFrame(0.02);
    o.getComponent<BoxCollider>()->setSize({2, 2, 2});
    other.destroy(o);
    other.runFrame(0.02);
}

TEST_F(Bodies, ContactNamesTheBoxOfAManyBoxBodyThatWasHit) {
    auto& truck = host.createObject("truck");
    truck.transform().setPosition({0, 0, 10});
    body(truck, true);
    truck.addComponent<Probe>();
    box("cab", {0, 0, 1.5f}, glm::vec3(1.0f), false, &truck);
    // Behind the truck at z = 10 the trailer spans 7.5 to 10.5 and the cab 11 to 12, so a bike
    // coming from z = 0 can only reach the trailer.
    box("trailer", {0, 0, -1}, {1, 1, 3}, false, &truck);
    auto& bike = box("bike", {0, 0, 0});
    body(bike);
    bike.addComponent<Driver>().velocity = {0, 0, 10};
    bike.addComponent<Probe>();
    // The gap of 7 closes by 0.2 a step, so the bike arrives after about 35 steps and stops at 7.5
    // − 0.5 = 7.0.
    steps(40);
    ASSERT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("bike<-trailer"),
                                                     ::testing::EndsWith("truck<-bike")));
    for (const auto& e : events()) {
        if (e.receiver == "truck") {
            // The truck's body receives the hook, but thisCollider names the child box that was
            // struck.
            EXPECT_EQ(e.collision.thisCollider->gameObject().name(), "trailer");
        }
    }
    EXPECT_NEAR(bike.transform().position().z, 7.0f, 0.1f);
}

TEST_F(Bodies, NonFiniteInputIsIgnoredAndTheWorldGoesOn) {
    auto& o = box("o", {0, 0, 0});
    auto& rb = body(o);
    rb.setVelocity({1, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb.setVelocity({nan, 0, 0});
    rb.addForce({0, std::numeric_limits<float>::infinity(), 0});
    rb.setPosition({nan, nan, nan});
    steps(1);
    // The earlier velocity of 1 survives the three bad calls: 1 × 0.02 = 0.02.
    EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-5f);
    auto& coin = box("coin", {5, 0, 0}, glm::vec3(1.0f), true);
    coin.transform().setPosition({nan, 0, 0});  // game code broke a transform
    steps(2);
    // After three steps the body is at x = 0.06, so the coin is put right on it and the overlap is
    // reported in step 4.
    coin.transform().setPosition({0.06f, 0, 0});
    coin.addComponent<Probe>();
    steps(1);
    EXPECT_THAT(log("enter"), ElementsAre("4 coin<-o"));
    // The body, now at about 0.08, still lies under this ray, so queries work after the broken
    // transform too.
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}));
}

namespace {

// What carries the ground that is moved under a falling box.
enum class Ground { Bodiless, KinematicBody };

// Runs the same landing with ground that has only a collider and with ground that has a kinematic
// body as well.
class MovedGround : public PhysicsTest, public ::testing::WithParamInterface<Ground> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Ways, MovedGround,
                         ::testing::Values(Ground::Bodiless, Ground::KinematicBody));

// A still solid moved by game code (far away, between steps) is met where it went, in the very
// next step: the world does not keep meeting it where it stood.
TEST_P(MovedGround, AFallingBoxLandsOnGroundMovedUnderIt) {
    auto& ground = box("ground", {0, -0.5f, 500}, {20, 1, 20});
    if (GetParam() == Ground::KinematicBody) body(ground, true);
    ground.addComponent<Probe>();
    auto& crate = box("crate", {0, 3, 0});
    body(crate, false, true);
    crate.addComponent<Probe>();
    steps(20);  // the ground has stood still far away: nothing to meet
    ASSERT_THAT(log("collide"), IsEmpty());
    // 20 steps of falling cover about 0.82, leaving the crate near 2.18, still above the place
    // where the ground will appear.
    ASSERT_GT(crate.transform().position().y, 0.5f);
    ground.transform().setPosition({0, -0.5f, 0});
    steps(100);
    EXPECT_THAT(log("collide"), UnorderedElementsAre(::testing::EndsWith("crate<-ground"),
                                                     ::testing::EndsWith("ground<-crate")));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "it rests on the ground";
    // And a ray finds the ground where it is now.
    auto hit = world.raycast({0, 5, 3}, {0, -1, 0}, 10, false);
    // The ray runs down at z = 3, clear of the crate, and meets the ground's top at y = 0, five
    // units below its start.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &ground);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

// A kinematic body without a solid box pairs with nothing, so its speed is worked out only when
// asked; it must read exactly as that of a kinematic body with a solid box moved the same way.
class Glider : public Component {
  public:
    void fixedUpdate() override {
        ++step;
        // The x move grows with every step (0.1, then 0.2), so a speed left over from an earlier
        // step or averaged over several cannot pass for the latest one.
        transform().translate({0.1f * step, 0.02f, 0.5f}, Space::World);
        transform().rotate({0, 7.0f, 3.0f});
    }
    // Each Glider counts for itself, so two of them match only while they are enabled and disabled
    // together.
    int step = 0;
};

TEST_F(Bodies, KinematicBodyWithoutASolidBoxReportsTheSameSpeedAsOneWithIt) {
    auto& solid = box("solid", {0, 0, 0});
    // In one place, so both moves round alike; kinematic bodies never push each other.
    auto& bare = host.createObject("bare");
    box("zone", {0, 0, 0}, glm::vec3(1.0f), true, &bare);  // a trigger is no solid box
    Rigidbody& a = body(solid, true);
    Rigidbody& b = body(bare, true);
    solid.addComponent<Glider>();
    bare.addComponent<Glider>();
    // Compares exactly, without a tolerance: both ways of working out the speed must give
    // identical floats.
    auto same = [&](const char* when) {
        const glm::vec3 va = a.velocity(), vb = b.velocity();
        const glm::vec3 wa = a.angularVelocity(), wb = b.angularVelocity();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(va[i], vb[i]) << when << ", axis " << i;
            EXPECT_EQ(wa[i], wb[i]) << when << ", axis " << i;
        }
    };
    steps(1);
    same("asked every step");
    steps(1);
    same("asked every step");
    // Step 6 moves x by 0.6, which is 30 u/s; spreading steps 3 to 6 over their time would give
    // 22.5.
    steps(4);
    same("asked after steps nobody asked");
    // Rules out two bodies that agree only because both read zero; z should be 0.5 / 0.02 = 25.
    EXPECT_GT(b.velocity().z, 20.0f);
    EXPECT_GT(glm::length(b.angularVelocity()), 1.0f);
    // Stopping, getting a solid box, then turning dynamic all read the speed of the last move.
    solid.getComponent<Glider>()->setEnabled(false);
    bare.getComponent<Glider>()->setEnabled(false);
    steps(1);
    same("after a still step");
    steps(1);
    // Added after a step whose speed was not asked for, so that speed has to survive the change to
    // a body with a solid box.
    auto& shell = bare.addComponent<BoxCollider>();
    shell.setSize({0.5f, 0.5f, 0.5f});
    solid.getComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    same("after a box was added");
    solid.getComponent<Glider>()->setEnabled(true);
    bare.getComponent<Glider>()->setEnabled(true);
    steps(2);
    same("moving with a box");
    // No step runs between the switch and the comparison, so the velocity read is the one carried
    // over from the kinematic motion.
    a.setKinematic(false);
    b.setKinematic(false);
    same("turned dynamic");
}
