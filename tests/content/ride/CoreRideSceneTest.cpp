// The core and camera parts of the ride scene, built alone: the run director and what it is
// handed, the look of the scene, the ad manager bring-up, the follow camera, and the boot scene
// that goes straight to the ride.
#include "content/ride/CoreRideTestSupport.h"

#include "content/ride/CoreBootToRide.h"
#include "content/ride/RideScene.h"
#include "content/ride/cameras/CoreFollowCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneDirector.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/ads/BannerConroller.h"
#include "game/cameras/CameraModes.h"

#include <gtest/gtest.h>

#include <iterator>

namespace content::test {
namespace {

// Runs only the core and camera builders of the ride on a bare host, then reads back the objects,
// static values and render settings they leave. SetUp builds once before each test. A test that
// needs other static values or a reload unloads the scene, sets the values and calls build()
// again. No frame runs during a build, so tests step frames before they ask for the bike or for
// anything else that settles later. The boot test at the end skips the fixture and drives a scene
// director of its own.
class CoreRideScene : public ::testing::Test {
  protected:
    CoreRideHost ride;
    std::unique_ptr<RideSceneContext> built;

    void SetUp() override { build(); }
    // CoreRideHost does not put the render settings back, so the fixture does, or one test's fog
    // and sky would reach the next.
    void TearDown() override { eng::RenderSettings::current().reset(); }

    // Replaces the context, so pointers taken from the earlier one must not be used after a
    // rebuild. The name and index match those the boot test registers for the ride.
    void build() {
        built = std::make_unique<RideSceneContext>(RideSceneContext{ride.host});
        ride.host.beginBuild();
        buildRideCore(*built);
        buildRideCameras(*built);
        ride.host.endBuild();
        ride.host.sceneLoaded("highWayGameplay", 2);
    }
    // Needs a finished build, since the director is not checked here. The result can be null, so
    // tests assert it before use.
    eng::GameObject* bike() const { return built->director->playerObj.get(); }
    // Counts through the host's whole object list and not through Instance, which could name only
    // one manager and would hide a duplicate.
    int adManagers() const {
        int n = 0;
        for (const auto& o : ride.host.objects())
            if (!o->isDestroyed() && o->getComponent<game::AdsManagerAdmob>()) ++n;
        return n;
    }
};

TEST_F(CoreRideScene, TheDirectorHasItsLanesBikesAndBanner) {
    ASSERT_NE(built->director, nullptr);
    ASSERT_NE(built->directorObject, nullptr);
    EXPECT_EQ(built->directorObject->name(), "GamePlayController");
    // Compared exactly and in order: the lanes must reach the director unchanged.
    EXPECT_EQ(built->director->trafficPositions,
              std::vector<float>(std::begin(kLaneX), std::end(kLaneX)));
    EXPECT_EQ(built->director->playerBIKEs.size(), static_cast<std::size_t>(CoreBikes::kCount));
    ASSERT_TRUE(built->director->bannerConroller);
    EXPECT_EQ(built->director->bannerConroller.get(), built->bannerConroller);
    EXPECT_EQ(built->bannerConroller->gameObject().name(), "BannerConroller");
    EXPECT_TRUE(built->bannerConroller->Banner1 && built->bannerConroller->LoadingSlider);
    ASSERT_NE(built->sound, nullptr);

    ride.frames(2);
    EXPECT_EQ(game::SoundController::Static.get(), built->sound)
        << "published before its first frame";
    EXPECT_FALSE(built->bannerConroller->AdLoader->activeSelf()) << "the overlay starts hidden";
    ASSERT_NE(bike(), nullptr);
    EXPECT_EQ(bike()->name(), CoreBikes::modelName(0));
    const glm::vec3 at = bike()->transform().position();
    // Sideways and height must be exactly zero, but z gets a unit of slack because the bike is
    // already rolling: two frames last 1/32 s, and about 22 units a second cover about 0.7 in that
    // time.
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_NEAR(at.z, game::GamePlayController::kStartZ, 1.0f) << "a step or two from the line";
}

TEST_F(CoreRideScene, TheSelectedBikeIsTheOneMade) {
    // SetUp has already built with index 0, so that scene goes first and the new index is in place
    // before the rebuild. An index other than 0 shows that the choice is really read.
    ride.host.unloadScene();
    game::BIKESelection::BIKEIndex = 4;
    build();
    ride.frames(1);
    ASSERT_NE(bike(), nullptr);
    EXPECT_EQ(bike()->name(), CoreBikes::modelName(4));
}

TEST_F(CoreRideScene, DaylightWithFogAndASun) {
    const auto& rs = eng::RenderSettings::current();
    EXPECT_TRUE(rs.fog);
    EXPECT_NE(rs.skybox, nullptr);
    // 600 is the far clip the camera test below expects, so the two numbers have to change
    // together.
    EXPECT_LT(rs.fogEnd, 600.0f) << "the fog hides the road before the far plane cuts it";
    EXPECT_GT(rs.fogStart, 50.0f) << "the near road stays clear";
    const auto lights = eng::Light::all(&ride.host);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->type, eng::LightType::Directional);
    EXPECT_LT(lights[0]->direction().y, -0.3f) << "the sun shines down";
    // The ride runs towards +z, so a positive z means the light travels the same way as the rider.
    EXPECT_GT(lights[0]->direction().z, 0.3f) << "from behind the rider, onto what the camera sees";
}

TEST_F(CoreRideScene, OneAdManagerKeptAcrossLoads) {
    ride.frames(1);
    EXPECT_EQ(adManagers(), 1);
    ASSERT_TRUE(game::AdsManagerAdmob::Instance);
    EXPECT_TRUE(game::AdsManagerAdmob::Instance->gameObject().keptAcrossLoads());
    EXPECT_TRUE(game::AdsManagerAdmob::Instance->OpenAppShownInSession)
        << "no app-open ad over a ride that has begun";
    EXPECT_FALSE(game::AdsManagerAdmob::Instance->isOpenAppShowingAd);

    // A reload of the ride (a restart) keeps the one it has.
    ride.host.unloadScene();
    // The kept manager outlives the unload, so the count is still one only if this build leaves no
    // second manager behind.
    build();
    ride.frames(1);
    EXPECT_EQ(adManagers(), 1);
}

TEST_F(CoreRideScene, TheCameraRidesBehindAndAboveLookingDownTheRoad) {
    // The host starts every test with the flag true. Changing it after the build is still in time,
    // because no frame has run yet.
    game::CameraModes::fpsmode = false;  // the follow view, as the player left it
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->projection, eng::Projection::Perspective);
    EXPECT_NEAR(main->farClip, 600.0f, 1.0f);
    eng::GameObject* fps = ride.host.findAny("FPSCamera");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->tag(), "FPS");
    // SetUp built while the flag was still true, yet the first-person camera is off: the build
    // leaves it off, and the view is chosen once frames run.
    EXPECT_FALSE(fps->activeSelf());

    ride.frames(30);
    ASSERT_NE(bike(), nullptr);
    auto& cam = main->transform();
    const glm::vec3 b = bike()->transform().position();
    EXPECT_LT(cam.position().z, b.z - 3.0f) << "behind";
    EXPECT_GT(cam.position().y, 2.0f) << "above";
    // For a unit vector, z above 0.9 means within about 26 degrees of straight down the road.
    EXPECT_GT(cam.forward().z, 0.9f) << "down the road";
    EXPECT_LT(cam.forward().y, 0.0f) << "a little down onto it";
    // Viewport coordinates run from 0 to 1, so 0.5 is the middle of the width. The point is one
    // unit above the bike's origin, nearer its body than its wheels.
    const glm::vec3 onScreen = main->worldToViewportPoint(b + glm::vec3(0, 1, 0));
    EXPECT_NEAR(onScreen.x, 0.5f, 0.02f);
    EXPECT_GT(onScreen.y, 0.2f);
    EXPECT_LT(onScreen.y, 0.6f);
}

// The first-person flag belongs to the process: a ride build neither sets nor clears it, and the
// ride opens on the camera it names, on the first build as on a reload.
TEST_F(CoreRideScene, EachRideOpensOnTheViewTheFirstPersonFlagNames) {
    // True, false, true makes the view change in both directions across a reload, so a view left
    // over from the previous build would fail.
    for (bool firstPerson : {true, false, true}) {
        SCOPED_TRACE(firstPerson ? "first person" : "follow");
        ride.host.unloadScene();
        game::CameraModes::fpsmode = firstPerson;
        build();
        EXPECT_EQ(game::CameraModes::fpsmode, firstPerson) << "the build keeps the flag";
        ride.frames(2);
        EXPECT_EQ(game::CameraModes::fpsmode, firstPerson);
        eng::GameObject* fps = ride.host.findAny("FPSCamera");
        ASSERT_NE(fps, nullptr);
        EXPECT_EQ(fps->activeSelf(), firstPerson);
        auto* modes = ride.host.findObjectOfType<game::CameraModes>();
        ASSERT_TRUE(modes && modes->TPS);
        // The two views are switched differently: first person by its object's active state,
        // follow by its component's enabled state. Exactly one may be on.
        EXPECT_EQ(modes->TPS->enabled(), !firstPerson) << "the follow camera";
    }
}

TEST(CoreBootToRideScene, TheFirstFrameLoadsTheRide) {
    CoreRideHost ride;
    eng::SceneDirector scenes(ride.host);
    bool rideBuilt = false;
    scenes.add("boot", 0, CoreBootToRide::buildScene);
    // The ride's builder here only raises a flag, which proves the load happened without building
    // the real ride.
    scenes.add("highWayGameplay", 2,
               [&rideBuilt](eng::SceneBuild& b) { b.objects([&rideBuilt] { rideBuilt = true; }); });
    ASSERT_TRUE(scenes.loadImmediately("boot"));
    // Loading boot must not pull the ride in by itself; the change of scene belongs to the frame
    // that follows.
    EXPECT_EQ(scenes.currentIndex(), 0);
    ride.frames(1);
    EXPECT_TRUE(rideBuilt);
    EXPECT_EQ(scenes.currentName(), "highWayGameplay");
}

}  // namespace
}  // namespace content::test
