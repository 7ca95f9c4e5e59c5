// The headset kit: two eyes side by side that turn with the head pose, the lens mask, headset
// canvases facing the eyes, and the gaze working a world-space button through the rig.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/GazeReticle.h"
#include "engine/ui/HeadsetRig.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace eng {
namespace {

// A power of two, so the step is exact in binary and 64 of them add up to exactly one second.
constexpr double kFrame = 1.0 / 64.0;

// Builds the smallest scene in which a gaze can click: a rig, a canvas with one button ahead of
// it, and a gaze module looking through the left eye. Tests then turn the head with look() and let
// time pass with frames().
class Headset : public testing::Test {
  protected:
    FrameHost host;
    ControlInput input;
    HeadsetRig* rig = nullptr;
    Button* button = nullptr;
    GazeInputModule* gaze = nullptr;
    int clicks = 0;

    void SetUp() override {
        Screen::setSize(1280, 720);
        // Makes the fixture's input the current one before the rig and the gaze module are built,
        // and TearDown takes it away again.
        setCurrent(&input);
        host.beginBuild();
        rig = &HeadsetRig::create(host, "VRCamera");
        rig->gameObject().transform().setPosition({0.0f, 2.0f, -100.0f});
        // A button on a headset canvas straight ahead.
        auto& canvas = rig->addCanvas("Menu", {0.0f, 0.0f, 2.0f}, {400.0f, 200.0f});
        auto& b = host.createObject("Choose", &canvas.gameObject());
        b.addComponent<UiRect>().anchorAt({0.5f, 0.5f}, {160.0f, 80.0f});
        b.addComponent<Image>();
        button = &b.addComponent<Button>();
        button->addListener([this] { ++clicks; });
        auto& events = host.createObject("EventSystem");
        events.addComponent<EventSystem>();
        gaze = &events.addComponent<GazeInputModule>();
        gaze->camera = rig->leftEye;
        host.endBuild();
    }
    void TearDown() override {
        // The scene goes first, while the input is still registered. The pointer is then cleared
        // because input dies with the fixture and would be left dangling.
        host.unloadScene();
        setCurrent<ControlInput>(nullptr);
    }
    void look(float yaw, float pitch) {
        // The order matters: a new input frame is opened, the head pose is scripted into it, and
        // only then does the host run the frame that reads it.
        input.beginFrame(kFrame);
        input.scriptHead(yaw, pitch);
        host.runFrame(kFrame);
    }
    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
};

TEST_F(Headset, TwoEyesSideBySideAnEyeDistanceApart) {
    frames(1);
    Camera& l = *rig->leftEye;
    Camera& r = *rig->rightEye;
    EXPECT_EQ(l.viewport, (Rect{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(r.viewport, (Rect{0.5f, 0.0f, 0.5f, 1.0f}));
    // Half of 1280 is 640, so the ratio is 640 / 720, about 0.89, and not the whole screen's 1.78.
    EXPECT_NEAR(l.aspect(), 640.0f / 720.0f, 1e-4f) << "each eye has its own half's shape";
    const glm::vec3 apart = r.transform().position() - l.transform().position();
    EXPECT_NEAR(glm::length(apart), HeadsetRig::kDefaultEyeDistance, 1e-5f);
    // The offset runs from left to right, so a positive x puts the left eye on the left. As x
    // equals the full length, there is no shift in height or depth.
    EXPECT_NEAR(apart.x, HeadsetRig::kDefaultEyeDistance, 1e-5f) << "left eye on the left";
    EXPECT_EQ(Camera::main(), &l) << "the left eye answers for the view (gaze, world UI)";
    EXPECT_EQ(Camera::allCameras(&host).size(), 2u);
}

TEST_F(Headset, HeadPoseTurnsTheEyesTogether) {
    look(90.0f, 0.0f);
    Camera& l = *rig->leftEye;
    Camera& r = *rig->rightEye;
    EXPECT_NEAR(l.transform().forward().x, 1.0f, 1e-4f) << "yaw 90 looks right (+X)";
    // The eyes' baseline turns with the head: now along the road, left eye in front.
    const glm::vec3 apart = r.transform().position() - l.transform().position();
    // A yaw of 90 turns the baseline from +X to -Z, so the right eye now has the smaller z.
    EXPECT_NEAR(apart.z, -HeadsetRig::kDefaultEyeDistance, 1e-5f);
    EXPECT_NEAR(apart.x, 0.0f, 1e-5f);

    look(0.0f, 30.0f);
    // Sine of 30 degrees is 0.5, so a correct pitch gives about -0.5 and the limit leaves some
    // room.
    EXPECT_LT(l.transform().forward().y, -0.45f) << "positive pitch looks down";
    const glm::vec3 e = rig->head->transform().eulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);

    rig->trackHead = false;
    look(45.0f, 0.0f);
    // The new pose has no pitch, so a head still being tracked would read 0 here instead of 30.
    EXPECT_NEAR(rig->head->transform().eulerAngles().x, 30.0f, 1e-3f) << "tracking off: held";
}

TEST_F(Headset, LensMaskIsClearInTheMiddleAndBlackAtTheCorners) {
    auto tex = HeadsetRig::lensTexture();
    ASSERT_NE(tex, nullptr);
    const int w = tex->width(), h = tex->height();
    EXPECT_FLOAT_EQ(tex->pixel(w / 2, h / 2).a, 0.0f);
    // A fifth of the height is well away from the centre, so this fails if only a small middle
    // spot is clear.
    EXPECT_FLOAT_EQ(tex->pixel(w / 2, h / 5).a, 0.0f) << "most of the lens is clear";
    EXPECT_FLOAT_EQ(tex->pixel(0, 0).a, 1.0f);
    EXPECT_FLOAT_EQ(tex->pixel(w - 1, h - 1).a, 1.0f);
    EXPECT_GT(tex->pixel(w / 12, h / 12).a, 0.9f) << "the corners are rounded off";
    EXPECT_EQ(glm::vec3(tex->pixel(0, h / 2)), glm::vec3(0.0f)) << "black";
    // One mask per eye, over both halves, letting the gaze through.
    auto* mask = rig->lensMask.get();
    ASSERT_NE(mask, nullptr);
    int lenses = 0;
    mask->forEachInTree([&](GameObject& o) {
        if (auto* image = o.getComponent<Image>()) {
            ++lenses;
            // The mask must not be a raycast target, or the gaze would hit it instead of the
            // button.
            EXPECT_FALSE(image->raycastTarget);
        }
    });
    EXPECT_EQ(lenses, 2);
}

TEST_F(Headset, CanvasesFaceTheEyes) {
    auto& low = rig->addCanvas("Low", {0.0f, -1.0f, 2.0f}, {100.0f, 100.0f}, 200.0f);
    frames(1);
    const glm::vec3 toCanvas =
        glm::normalize(low.transform().position() - rig->head->transform().position());
    // Both vectors have unit length, so 0.9999 allows less than one degree between them. Forward
    // points away from the eyes, not towards them.
    EXPECT_GT(glm::dot(low.transform().forward(), toCanvas), 0.9999f);
    // The last argument of addCanvas is the number of canvas units to a metre: at 200, the
    // 100-unit side is half a metre.
    EXPECT_NEAR(low.transform().lossyScale().x, 1.0f / 200.0f, 1e-6f);
    EXPECT_EQ(low.renderMode, CanvasRenderMode::WorldSpace);
    // On the body: turning the head leaves it where it was.
    const glm::vec3 before = low.transform().position();
    look(60.0f, 0.0f);
    EXPECT_NEAR(glm::length(low.transform().position() - before), 0.0f, 1e-5f);
}

TEST_F(Headset, GazeDwellClicksTheButtonAheadOnce) {
    look(0.0f, 0.0f);
    // With the frame from look() this makes 65 / 64, about 1.02 seconds, roughly two thirds of the
    // 1.5 the click needs.
    frames(64);  // a second: not yet
    EXPECT_EQ(clicks, 0);
    auto* reticle = rig->reticle->getComponentInChildren<GazeReticle>();
    ASSERT_NE(reticle, nullptr);
    EXPECT_GT(reticle->shownProgress(), 0.5f);
    EXPECT_LT(reticle->shownProgress(), 1.0f);
    // Brings the total to 105 / 64, about 1.64 seconds, just past the click.
    frames(40);
    EXPECT_EQ(clicks, 1) << "1.5 s of looking clicks";
    // Another three seconds would be enough for two more clicks if the dwell started over without
    // looking away.
    frames(200);
    EXPECT_EQ(clicks, 1) << "once per look";

    // Leaving the button clears the progress and allows the next click.
    look(60.0f, 0.0f);  // away...
    frames(10);
    EXPECT_FLOAT_EQ(reticle->shownProgress(), 0.0f);
    look(0.0f, 0.0f);  // ...and back
    frames(100);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Headset, GazeFollowsTheHeadOffTheButton) {
    // Over 2 m, a pitch of 20 degrees lowers the gaze by about 0.73 m (2 * tan 20).
    look(0.0f, 20.0f);  // the button is 2 m ahead, 40 canvas units tall: far below its edge
    frames(200);
    EXPECT_EQ(clicks, 0);
    // Shows that the gaze rests on nothing, and that the missing click is not just an unfinished
    // dwell.
    EXPECT_EQ(gaze->target(), nullptr);
}

}  // namespace
}  // namespace eng
