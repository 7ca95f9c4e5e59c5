// Camera projections: screen points, rays, the main camera and aspect from the viewport.
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Checks that a Camera maps world points to pixels and back consistently, and that Frustum accepts
// or rejects boxes for the same view. The fixture's make() puts a posed, tagged camera on an
// object of host_, and the tests then change its public fields and query it directly, without
// running a frame. Screen is shared by the whole process and sets pixel positions and aspect, so
// it is reset around every fixture test. The frustum test has its own host and resets Screen
// itself.
class CameraMath : public ::testing::Test {
  protected:
    void SetUp() override { Screen::reset(); }
    void TearDown() override { Screen::reset(); }
    Camera& make(glm::vec3 pos, glm::vec3 euler = {0, 0, 0}, const char* tag = "MainCamera") {
        auto& o = host_.createObject("cam");
        o.setTag(tag);
        o.transform().setPosition(pos);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    FrameHost host_;
};

TEST_F(CameraMath, WorldToScreenUsesBottomLeftPixelsAndDistance) {
    Camera& c = make({0, 0, 0});
    glm::vec3 centre = c.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // Right and up in the world are right and up on screen (left-handed, +Z forward).
    glm::vec3 ru = c.worldToScreenPoint({1, 1, 10});
    EXPECT_GT(ru.x, 640);
    EXPECT_GT(ru.y, 360);
    EXPECT_LT(c.worldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraMath, RayThroughAProjectedPointHitsIt) {
    Camera& c = make({2, 3, -4}, {15, 30, 0});
    const glm::vec3 targets[] = {{0, 0, 10}, {5, -1, 8}, {-3, 2, 20}};
    for (auto t : targets) {
        glm::vec3 s = c.worldToScreenPoint(t);
        // The pixel from the projection goes back in unchanged, so this round trip tests both
        // directions against each other under a moved and turned camera.
        Ray r = c.screenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-4);
        // The target lies on the ray.
        glm::vec3 toT = t - r.origin;
        // Projecting the offset on the unit direction gives the distance along the ray; what
        // remains after removing it is the sideways miss.
        float along = glm::dot(toT, r.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT(glm::length(toT - r.direction * along), 1e-2f) << t.x << "," << t.y << "," << t.z;
        glm::vec3 back = c.screenToWorldPoint(s);
        EXPECT_LT(glm::length(back - t), 1e-2f);
    }
}

TEST_F(CameraMath, OrthographicRaysAreParallel) {
    Camera& c = make({0, 10, 0}, {90, 0, 0});  // looking straight down
    c.projection = Projection::Orthographic;
    c.orthographicSize = 5;
    Ray a = c.screenPointToRay({0, 0});
    Ray b = c.screenPointToRay({1280, 720});
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-5);
    EXPECT_NEAR(a.direction.y, -1.0f, 1e-5);
    // orthographicSize is half the view's height: 5 makes it 10 high and 10 * 1280 / 720, about
    // 17.78, wide, which is how far apart the origins of the two corner rays lie.
    EXPECT_NEAR(b.origin.x - a.origin.x, 2 * 5 * 1280.0f / 720.0f, 1e-3);
}

TEST_F(CameraMath, ViewportSetsPixelRectAndAspect) {
    Camera& c = make({0, 0, 0});
    c.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(c.pixelRect(), (Rect{640, 0, 640, 720}));
    EXPECT_FLOAT_EQ(c.aspect(), 640.0f / 720.0f);
    // The middle of the right half is the middle of the view.
    glm::vec3 s = c.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960, 1e-3);
    Screen::setSize(800, 600);
    // The viewport is a fraction of the screen, so the aspect follows a resize: half of 800 is 400
    // wide, by 600 high.
    EXPECT_FLOAT_EQ(c.aspect(), 400.0f / 600.0f);
}

TEST_F(CameraMath, MainCameraIsTheEnabledTaggedOne) {
    Camera& other = make({0, 0, 0}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = make({0, 0, 0});
    EXPECT_EQ(Camera::main(), &main);
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main.setEnabled(true);
    main.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraMath, AllCamerasSortByDepth) {
    Camera& a = make({0, 0, 0});
    Camera& b = make({0, 0, 0});
    a.depth = 2;
    b.depth = -1;
    auto all = Camera::allCameras(&host_);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &b);
    EXPECT_EQ(all[1], &a);
}

TEST(FrustumTest, BoxesInsideOutsideAndStraddling) {
    Screen::reset();
    FrameHost host;
    auto& o = host.createObject("cam");
    auto& c = o.addComponent<Camera>();
    c.farClip = 50;
    Frustum f(c.viewProjection());
    EXPECT_TRUE(f.intersects({{0, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{0, 0, -10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{0, 0, 60}, {1, 1, 1}}));
    // The second vector holds half sizes, so this box spans z 49.5 to 51.5 and straddles the far
    // plane at 50.
    EXPECT_TRUE(f.intersects({{0, 0, 50.5f}, {1, 1, 1}}));
    EXPECT_TRUE(f.intersects({{0, 0, 0}, {1, 1, 1}}));  // around the eye
    // Same depth as the first box, so neither the near nor the far plane can reject it; a side
    // plane must.
    EXPECT_FALSE(f.intersects({{0, 40, 10}, {1, 1, 1}}));
}

}  // namespace
}  // namespace eng
