// The six bike templates: what the bike control takes from them, and that the models behave
// like bikes when it drives them (wheels roll forward, the body leans into the turn, the
// nitrous wheelie lifts the front wheel about the rear tyre).
#include "content/ride/CoreRideTestSupport.h"

#include "content/ride/RideScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/NitrousIndicator.h"

#include <gtest/gtest.h>

#include <set>

namespace content::test {
namespace {

// Builds one bike per parameter in a fresh ride host and checks it in two ways: the state it has
// as soon as it exists, and the pose it takes after frames have run with steering or nitrous
// applied. The driven cases read their results from world transforms, so they test what a player
// would see rather than what the control reports. The two tests at the end do without the fixture,
// since one needs the whole set of bikes in one host and the other needs no bike.
class CoreBikeTemplate : public ::testing::TestWithParam<int> {
  protected:
    // The order of these three members matters: each initialiser uses the one above it, and C++
    // initialises members in the order they are declared.
    CoreRideHost ride;
    eng::GameObject& bike = ride.bike(GetParam());
    game::playerBIKEControl& control = *bike.getComponent<game::playerBIKEControl>();

    // The lowest and highest world Y of every renderer under `o`.
    static std::pair<float, float> heightRange(eng::GameObject& o) {
        // Both ends start inverted so that the first renderer replaces them. An object without
        // renderers returns 1e9 and -1e9, which fails the height checks instead of passing as
        // flat.
        float lo = 1e9f, hi = -1e9f;
        for (auto* r : o.getComponentsInChildren<eng::MeshRenderer>()) {
            lo = std::min(lo, r->worldBounds().min().y);
            hi = std::max(hi, r->worldBounds().max().y);
        }
        return {lo, hi};
    }
    float wheelRadius(eng::GameObject& wheel) const {
        // Mesh bounds are in the wheel's own space, so the result does not change as the wheel
        // rolls. It equals the radius only while the mesh is centred on its hub and the wheel is
        // not scaled.
        return wheel.getComponent<eng::MeshRenderer>()->mesh()->bounds().max().y;
    }
};

TEST_P(CoreBikeTemplate, CarriesWhatTheBikeControlLeavesToIt) {
    EXPECT_EQ(bike.name(), CoreBikes::modelName(GetParam()));
    EXPECT_EQ(bike.tag(), "Player");

    auto* body = bike.getComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(body->isKinematic()) << "driven by its velocity";
    EXPECT_TRUE(eng::hasAll(body->constraints(), eng::RigidbodyConstraints::FreezeRotation));
    auto* box = bike.getComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger()) << "traffic must collide with it";
    EXPECT_GT(box->center().y - box->size().y / 2, 0.0f) << "the box stays off the road";
    auto* motor = bike.getComponent<eng::AudioSource>();
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(motor->clip(), nullptr);
    EXPECT_TRUE(motor->loop());
    EXPECT_TRUE(motor->playOnAwake);

    EXPECT_EQ(control.limits, (std::vector<float>{-kBikeLimit, kBikeLimit}));
    EXPECT_FLOAT_EQ(control.tilt, 2 * CoreBikes::kTilt) << "doubled as it became active";
    EXPECT_GT(control.wheelSpeed, 0.0f);
    EXPECT_GT(control.turnSpeed, 0.0f);
    EXPECT_GT(control.bikeSpeedMax, 1.0f);
    EXPECT_GT(control.brakeMax, 1.0f);
    EXPECT_TRUE(control.explosionParticle);
    ASSERT_TRUE(control.backAnchor);
    ASSERT_TRUE(control.carBody);
    // With the body under the anchor, turning the anchor swings the whole body about the anchor's
    // position.
    EXPECT_EQ(control.carBody->parent(), control.backAnchor.get());
    ASSERT_EQ(control.wheelObjs.size(), 2u);
    for (const auto& w : control.wheelObjs) {
        ASSERT_TRUE(w);
        EXPECT_NE(w->root().findChild("carBody")->findChild(w->name()), nullptr)
            << "the wheels lean with the body";
    }
    // The effects are found by name among the active objects when the bike becomes active.
    ASSERT_TRUE(control.particleParent);
    EXPECT_EQ(control.particleParent->name(), "Nitro Effect");
    ASSERT_TRUE(control.smokeTrail);
    EXPECT_EQ(control.smokeTrail->name(), "Smoke Trail");
    // The wheelie pose lifts the front.
    EXPECT_GT((control.Back_RotationTarget * glm::vec3(0, 0, 1)).y, 0.1f);
}

TEST_P(CoreBikeTemplate, StandsOnItsTyresWithARiderAboveThem) {
    auto& front = part(bike, "FrontWheel");
    auto& rear = part(bike, "RearWheel");
    EXPECT_NEAR(front.transform().position().y, wheelRadius(front), 1e-4f) << "on the road";
    EXPECT_NEAR(rear.transform().position().y, wheelRadius(rear), 1e-4f) << "on the road";
    EXPECT_GT(front.transform().position().z, rear.transform().position().z) << "front ahead";
    EXPECT_NEAR(front.transform().position().z + rear.transform().position().z, 0.0f, 1e-4f)
        << "the bike is centred on its root, where it is placed";

    const auto [lo, hi] = heightRange(bike);
    EXPECT_NEAR(lo, 0.0f, 0.03f) << "nothing sinks into the road";
    EXPECT_GT(hi, 1.5f) << "a rider's helmet sits well above the wheels";
    EXPECT_LT(hi, 2.5f);
    // The collider covers the model lengthwise.
    auto* box = bike.getComponent<eng::BoxCollider>();
    // The box is in the bike's space and the wheels are in world space, so this comparison needs
    // the bike unturned at z = 0. With axles at -0.7 and 0.7 and a radius of 0.3, the box would
    // have to run from -1.0 to 1.0.
    const float back = rear.transform().position().z - wheelRadius(rear);
    const float ahead = front.transform().position().z + wheelRadius(front);
    EXPECT_NEAR(box->center().z - box->size().z / 2, back, 1e-3f);
    EXPECT_NEAR(box->center().z + box->size().z / 2, ahead, 1e-3f);
}

TEST_P(CoreBikeTemplate, WheelsRollForward) {
    // A single frame keeps the angle small enough to read its direction: the limits below accept
    // roughly 3 to 25 degrees. After more frames the wheel could pass half a turn and the sign of
    // Z would no longer tell which way it rolled.
    ride.frames(1);
    for (const auto& w : control.wheelObjs) {
        // The top of a wheel moves forward (+Z) as the bike rolls forward.
        EXPECT_GT(w->transform().up().z, 0.05f) << w->name();
        EXPECT_GT(w->transform().up().y, 0.9f) << w->name() << " turned only a little";
    }
}

TEST_P(CoreBikeTemplate, LeansIntoTheTurn) {
    ride.frames(1);
    control.ControlType = 2;  // no HUD here to say so
    // Multiplying by the steer sign lets one threshold serve both sides: steering -1 with up.x at
    // -0.3 gives 0.3. The second pass starts from the lean and place the first one left, so x is
    // read again and the 20 frames must also undo the old lean.
    for (float steer : {1.0f, -1.0f}) {
        const float x = bike.transform().position().x;
        ride.input.setVirtualAxis("Horizontal", steer);
        ride.frames(20);
        const glm::vec3 up = control.carBody->transform().up();
        EXPECT_GT(up.x * steer, 0.2f) << "leans toward the side it steers to";
        EXPECT_GT((bike.transform().position().x - x) * steer, 1.0f) << "and goes there";
    }
}

TEST_P(CoreBikeTemplate, NitrousLiftsTheFrontWheelAboutTheRearTyre) {
    // This flag is static and outlives a single test, so it is set here rather than taken as
    // found.
    game::CameraModes::fpsmode = false;
    auto& nitrous = ride.host.createObject("Nitrous").addComponent<game::NitrousIndicator>();
    ride.frames(2);
    EXPECT_FALSE(control.particleParent->activeSelf()) << "off until nitrous burns";
    auto& front = part(bike, "FrontWheel");
    auto& rear = part(bike, "RearWheel");
    const float frontY = front.transform().position().y;
    const float rearY = rear.transform().position().y;

    // The reserve is static too. It is filled to the cap for the 120 frames of burning, then put
    // back so that later tests find the earlier value.
    const float reserve = game::NitrousIndicator::NitrousCount;
    game::NitrousIndicator::NitrousCount = game::NitrousIndicator::kReserveCap;
    nitrous.isNitrousOn = true;
    ride.frames(120);
    game::NitrousIndicator::NitrousCount = reserve;
    EXPECT_TRUE(control.particleParent->activeSelf());
    // The two checks work as a pair: raising the whole bike would move the rear wheel as well, and
    // pitching about the middle would push it down.
    EXPECT_GT(front.transform().position().y, frontY + 0.25f) << "the front is up";
    EXPECT_NEAR(rear.transform().position().y, rearY, 0.05f) << "the rear tyre stays down";

    nitrous.isNitrousOn = false;
    ride.frames(200);
    EXPECT_NEAR(front.transform().position().y, frontY, 0.03f) << "and comes back down";
}

INSTANTIATE_TEST_SUITE_P(EveryBike, CoreBikeTemplate, ::testing::Range(0, CoreBikes::kCount));

TEST(CoreBikeModels, SixDifferentBikes) {
    CoreRideHost ride;
    std::set<std::string> names;
    std::set<std::size_t> sizes;
    for (int i = 0; i < CoreBikes::kCount; ++i) {
        auto& bike = ride.bike(i);
        names.insert(bike.name());
        // The vertex count stands in for the shape. A set drops duplicates, so two bikes with
        // equal counts would leave five entries, even if their outlines differed.
        sizes.insert(
            part(bike, "Chassis").getComponent<eng::MeshRenderer>()->mesh()->vertexCount());
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(sizes.size(), 6u) << "each model is its own shape";
}

TEST(CoreBikeModels, TheExplosionStandInGoesAwayByItself) {
    CoreRideHost ride;
    auto& boom =
        ride.host.instantiate(CoreBikes::explosionTemplate(), {3, 1, 40}, glm::quat(1, 0, 0, 0));
    // The name is copied while the object still exists, because the reference must not be used
    // once the object is gone. The later lookups go by this copy.
    const std::string name = boom.name();
    ride.frames(2);
    EXPECT_NE(ride.host.find(name), nullptr);
    ride.frames(64);
    EXPECT_EQ(ride.host.find(name), nullptr);
}

}  // namespace
}  // namespace content::test
