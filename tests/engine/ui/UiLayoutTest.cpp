// Layout: anchors, stretch, pivots and reference-resolution scaling at two window sizes.
#include "UiTestSupport.h"

namespace eng::test {
namespace {

class UiLayout : public UiFixture {};

TEST_F(UiLayout, ScaleFactorFollowsTheScreenByMatchValue) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The expected scale blends the width ratio to 1280 and the height ratio to 720 as powers: (w
    // / 1280)^(1 - match) * (h / 720)^match. For 640x720 the ratios are 0.5 and 1, which gives 0.5
    // at match 0, 1 at match 1 and sqrt(0.5), about 0.707, halfway.
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},
        {2560, 1440, 0.5f, 2.0f},
        {640, 720, 0.0f, 0.5f},
        {640, 720, 1.0f, 1.0f},
        {640, 720, 0.5f, std::sqrt(0.5f)},
        {1280, 360, 0.5f, std::sqrt(0.5f)},
    };
    for (const auto& c : cases) {
        Screen::setSize(c.w, c.h);
        canvas_->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-5)
            << c.w << "x" << c.h << " match " << c.match;
        // The root rectangle is in canvas units, so multiplying by the scale must give back the
        // window: 640 pixels at 0.707 are about 905 units.
        const Rect root = canvas_->rootRect();
        EXPECT_NEAR(root.width * c.scale, static_cast<float>(c.w), 1e-3);
    }
    // In this mode neither the window, still 1280x360 from the last case, nor the match value
    // counts.
    canvas_->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas_->constantScale = 1.5f;
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.5f);
}

TEST_F(UiLayout, CornerAnchoredElementsStayInTheirCornerAtTwoSizes) {
    auto& tl = panel("topLeft", nullptr, {0, 1}, {100, 50});
    tl.getComponent<UiRect>()->pivot = {0, 1};
    tl.getComponent<UiRect>()->anchoredPosition = {10, -10};
    auto& br = panel("bottomRight", nullptr, {1, 0}, {100, 50});
    br.getComponent<UiRect>()->pivot = {1, 0};
    auto& mid = panel("middle", nullptr, {0.5f, 0.5f}, {200, 100}, {0, 50});

    struct Size {
        int w, h;
        float scale;
    };
    for (Size s : {Size{1280, 720, 1.0f}, Size{2560, 1440, 2.0f}}) {
        Screen::setSize(s.w, s.h);
        const float W = static_cast<float>(s.w), H = static_cast<float>(s.h), k = s.scale;
        // The pivot is the panel's top-left corner, 10 in and 10 down from the window's. Its lower
        // edge is then 10 + 50 = 60 units below the top: y is 660 at 1280x720 and 1440 - 120 =
        // 1320 at twice the size.
        EXPECT_EQ(tl.getComponent<UiRect>()->screenRect(),
                  (Rect{10 * k, H - 60 * k, 100 * k, 50 * k}));
        EXPECT_EQ(br.getComponent<UiRect>()->screenRect(), (Rect{W - 100 * k, 0, 100 * k, 50 * k}));
        // The offset of 50 upwards cancels half of the height of 100, so the lower edge rests on
        // the window's middle line: y is 360 at 1280x720.
        EXPECT_EQ(mid.getComponent<UiRect>()->screenRect(),
                  (Rect{W / 2 - 100 * k, H / 2 - 50 * k + 50 * k, 200 * k, 100 * k}));
    }
}

TEST_F(UiLayout, StretchFillsTheParentInsetAndFollowsAnAspectChange) {
    auto& bar = panel("bar", nullptr, {0.5f, 1}, {0, 80});
    auto* r = bar.getComponent<UiRect>();
    // When the anchors lie apart, sizeDelta is added to the span between them: 1280 - 40 = 1240
    // wide. Vertically they coincide, so there the 80 is the height itself.
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {-40, 80};  // 20 in from each side
    auto& fill = panel("fill", &bar, {0, 0}, {0, 0});
    fill.getComponent<UiRect>()->stretch(5);

    // Matching the height keeps the scale at 720 / 720 = 1 when the window widens to 1600. Any
    // share of the width would scale the bar's height of 80 as well.
    canvas_->matchWidthOrHeight = 1.0f;  // follow the height
    Screen::setSize(1280, 720);
    EXPECT_EQ(r->screenRect(), (Rect{20, 640, 1240, 80}));
    EXPECT_EQ(fill.getComponent<UiRect>()->screenRect(), (Rect{25, 645, 1230, 70}));
    Screen::setSize(1600, 720);  // wider: the bar grows, its height stays
    EXPECT_EQ(r->screenRect(), (Rect{20, 640, 1560, 80}));
    EXPECT_EQ(fill.getComponent<UiRect>()->screenRect(), (Rect{25, 645, 1550, 70}));
}

TEST_F(UiLayout, ScaleActsAboutThePivotAndReachesChildren) {
    auto& box = panel("box", nullptr, {0, 0}, {100, 100}, {100, 100});
    auto* r = box.getComponent<UiRect>();
    r->pivot = {0, 0};
    r->scale = {2, 2};
    auto& child = panel("child", &box, {1, 1}, {10, 10});
    child.getComponent<UiRect>()->pivot = {1, 1};
    // The pivot corner stays at (100, 100) while the size doubles to 200. The child hangs in the
    // top-right corner, at (300, 300), and its 10 units become 20 pixels, so it starts at 280.
    EXPECT_EQ(r->screenRect(), (Rect{100, 100, 200, 200}));
    EXPECT_EQ(child.getComponent<UiRect>()->screenRect(), (Rect{280, 280, 20, 20}));
}

TEST_F(UiLayout, CameraCanvasLaysOutInItsCamerasViewport) {
    auto& camObj = host_.createObject("eye");
    auto& cam = camObj.addComponent<Camera>();
    // The camera draws in the right half of the window, 640 pixels wide from x = 640. With a
    // reference of 640x720 the scale is 1, and the centre falls at x = 640 + 320 = 960, so a panel
    // 100 wide starts at 910.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    canvas_->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas_->worldCamera = &cam;
    canvas_->referenceResolution = {640, 720};
    auto& centre = panel("centre", nullptr, {0.5f, 0.5f}, {100, 100});
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.0f);
    EXPECT_EQ(centre.getComponent<UiRect>()->screenRect(), (Rect{910, 310, 100, 100}));
}

TEST_F(UiLayout, WorldCanvasMapsUnitsThroughItsTransform) {
    auto& camObj = host_.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.addComponent<Camera>();
    canvas_->renderMode = CanvasRenderMode::WorldSpace;
    canvas_->worldSize = {200, 100};
    canvas_->transform().setPosition({0, 0, 10});
    // At 0.01 the 200x100 units span 2 by 1 in the world, 10 in front of the camera and centred on
    // its axis, so the middle of the canvas lands in the middle of the window.
    canvas_->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto& centre = panel("centre", nullptr, {0.5f, 0.5f}, {20, 20});
    const Rect s = centre.getComponent<UiRect>()->screenRect();
    EXPECT_NEAR(s.center().x, 640, 1e-2);
    EXPECT_NEAR(s.center().y, 360, 1e-2);
    glm::vec2 cp;
    // The way back gives (0, 0) for the window's middle, so points on a world canvas are measured
    // from its centre.
    ASSERT_TRUE(canvas_->screenToCanvasPoint({640, 360}, cp));
    EXPECT_NEAR(cp.x, 0, 1e-3);
    EXPECT_NEAR(cp.y, 0, 1e-3);
}

// A canvas inside another is part of it, not a root of its own, and stops or starts being one
// as it or an object above it moves, or a canvas above it comes or goes.
TEST_F(UiLayout, RootCanvasesFollowMovesInTheHierarchy) {
    auto& holder = host_.createObject("Holder");
    host_.createObject("Inner", &holder).addComponent<Canvas>();
    // Sorted by name, so the checks do not depend on the order in which canvases are listed.
    auto roots = [&] {
        std::vector<std::string> names;
        for (const Canvas* c : Canvas::allCanvases(&host_))
            names.push_back(c->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(roots(), (Names{"Canvas", "Inner"}));
    holder.setParent(&canvas_->gameObject(), false);
    EXPECT_EQ(roots(), (Names{"Canvas"})) << "its holder moved into a canvas";
    holder.setParent(nullptr, false);
    EXPECT_EQ(roots(), (Names{"Canvas", "Inner"}));
    // "Inner" has not moved here. It stops being a root only because its parent became a canvas.
    auto& outer = holder.addComponent<Canvas>();
    EXPECT_EQ(roots(), (Names{"Canvas", "Holder"})) << "a canvas came above it";
    host_.destroy(outer);
    // A frame runs between the destroy and the check, so the list is read after the removal has
    // been carried out.
    host_.runFrame(1.0 / 60);
    EXPECT_EQ(roots(), (Names{"Canvas", "Inner"})) << "the canvas above it went";
}

}  // namespace
}  // namespace eng::test
