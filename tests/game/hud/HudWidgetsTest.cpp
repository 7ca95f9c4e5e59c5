/*
 * Checks how the UI camera gets its size from the aspect ratio and how the tweens component slides
 * an object in. A slide starts when the object becomes active: the object jumps by a fixed offset
 * and returns to its rest position in about a second. The tests step a FrameHost that has a
 * Tweener attached, since the slide advances with the frames. Plain objects are moved by their
 * local position, UI elements by their anchored position.
 */
#include "game/hud/setUICamerScale.h"
#include "game/hud/tweens.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(UiCameraScale, FitsTheThreeKnownAspectsAndKeepsTheRest) {
    // -1 stands for an aspect with no size of its own. Matching allows a small deviation, as 1.704
    // still gets the 9.5 of 1.7, but 1.325 is already too far from 4:3 to get 12.
    const std::pair<float, float> cases[] = {
        {16.0f / 9.0f, -1.0f}, {1.7f, 9.5f},    {1.704f, 9.5f}, {1.5f, 10.55f},
        {4.0f / 3.0f, 12.0f},  {1.325f, -1.0f}, {2.0f, -1.0f}};
    for (auto [aspect, size] : cases)
        EXPECT_FLOAT_EQ(setUICamerScale::sizeForAspect(aspect), size) << aspect;

    eng::FrameHost host;
    host.beginBuild();
    auto& o = host.createObject("UICamera");
    auto& cam = o.addComponent<eng::Camera>();
    cam.projection = eng::Projection::Orthographic;
    // Starts at a size that differs from the expected 12, so the check passes only if the
    // component has written its own.
    cam.orthographicSize = 7.0f;
    cam.aspectOverride = 4.0f / 3.0f;
    o.addComponent<setUICamerScale>();
    host.endBuild();
    host.runFrame(1.0 / 64.0);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 12.0f);
}

// Holds one panel resting at x = 5 with a slide to the right. The panel is active when the build
// ends, so each test begins with the slide already started.
class Slide : public ::testing::Test {
  protected:
    void SetUp() override {
        host.beginBuild();
        object = &host.createObject("Panel");
        object->transform().setLocalPosition({5.0f, 1.0f, 0.0f});
        slide = &object->addComponent<tweens>();
        slide->buttonTween = Tweenbuttons::slideToRightSide;
        host.endBuild();
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 1.1 s is 70.4 and runs 70 frames, 2.4 s is
        // 153.6 and runs 154.
        for (int i = 0; i < static_cast<int>(seconds * 64 + 0.5); ++i)
            host.runFrame(1.0 / 64.0);
    }
    eng::FrameHost host;
    eng::Tweener tweener{host};
    eng::GameObject* object = nullptr;
    tweens* slide = nullptr;
};

TEST_F(Slide, SlidesInFromTheSameOffsetEachTimeItIsShown) {
    for (int shown = 0; shown < 2; ++shown) {
        // The second pass guards against drift: if the offset were added to anything but the rest
        // position of 5, the panel would not start at 25 again.
        EXPECT_FLOAT_EQ(object->transform().localPosition().x, 25.0f) << "jumped 20 right";
        run(1.1);
        EXPECT_NEAR(object->transform().localPosition().x, 5.0f, 1e-4) << "slid back";
        object->setActive(false);
        EXPECT_EQ(object->transform().localPosition(), glm::vec3(5.0f, 1.0f, 0.0f));
        object->setActive(true);
    }
}

TEST_F(Slide, SwitchesOffOneAndAHalfSecondsAfterTheSlideWhenAskedAndRestsInPlace) {
    slide->canDisableOnComplete = true;
    // Hiding and showing the panel begins a new slide with the flag already set. The switch-off is
    // due 2.5 s later, between the checks at about 2.41 s and 2.61 s.
    object->setActive(false);
    object->setActive(true);
    run(2.4);
    EXPECT_TRUE(object->activeSelf());
    run(0.2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(5.0f, 1.0f, 0.0f));
}

TEST_F(Slide, HidingItMidwayPutsItBackAtRest) {
    // About 0.3 s into a slide of one second the panel is still away from x = 5, so hiding it has
    // to restore the position as well as stop the movement.
    run(0.3);
    object->setActive(false);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(5.0f, 1.0f, 0.0f));
    run(1.0);
    EXPECT_EQ(object->transform().localPosition(), glm::vec3(5.0f, 1.0f, 0.0f))
        << "no tween moves it while hidden";
}

TEST(UiSlide, AUiElementSlidesByItsLayoutPosition) {
    eng::FrameHost host;
    eng::Tweener tweener{host};
    host.beginBuild();
    auto& panel = host.createObject("Message");
    auto& rect = panel.addComponent<eng::UiRect>();
    rect.anchoredPosition = {10.0f, -170.0f};
    panel.addComponent<tweens>().buttonTween = Tweenbuttons::bringToTop;
    host.endBuild();
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10.0f, -130.0f)) << "jumped 40 up";
    // 70 frames are about 1.09 s, just longer than the slide.
    for (int i = 0; i < 70; ++i)
        host.runFrame(1.0 / 64.0);
    EXPECT_NEAR(rect.anchoredPosition.y, -170.0f, 1e-3) << "slid back down";
    EXPECT_EQ(panel.transform().localPosition(), glm::vec3(0.0f)) << "the transform stays put";
}

}  // namespace
}  // namespace game::test
