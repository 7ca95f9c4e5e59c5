// UI in the world: a world canvas's buttons take clicks through the camera; 3D text meshes.
#include "UiTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh3D.h"

namespace eng::test {
namespace {

// Adds a camera to the scene, so the tests can place a canvas in the world and turn a world point
// into the pixel to click.
class UiWorld : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        eventObject().addComponent<PointerInputModule>();
        auto& camObj = host_.createObject("Main Camera");
        // No canvas here is handed the camera directly; the tag is what marks it as the main one.
        camObj.setTag("MainCamera");
        camera_ = &camObj.addComponent<Camera>();
    }
    Camera* camera_ = nullptr;
};

TEST_F(UiWorld, WorldCanvasButtonIsClickedWhereTheCameraSeesIt) {
    canvas_->renderMode = CanvasRenderMode::WorldSpace;
    // At a scale of 0.01 the 400 by 200 canvas is 4 by 2 world units around x 1, spanning x -1 to
    // 3. The 100 unit button is 1 unit wide and spans x 0.5 to 1.5, so the point at x 1.8 used
    // below is on the canvas but off the button.
    canvas_->worldSize = {400, 200};
    canvas_->transform().setPosition({1, 0, 10});
    canvas_->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    Button& b = button("Sign", nullptr, {0.5f, 0.5f}, {100, 100});
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    // The pixel is worked out once, while the canvas is in front. The last click reuses it after
    // the canvas has moved, so only the canvas's position differs.
    const glm::vec3 at = camera_->worldToScreenPoint({1, 0, 10});
    clickAt({at.x, at.y});
    EXPECT_EQ(clicks, 1);
    const glm::vec3 beside =
        camera_->worldToScreenPoint({1.8f, 0, 10});  // on the canvas, off the button
    clickAt({beside.x, beside.y});
    EXPECT_EQ(clicks, 1);
    canvas_->transform().setPosition({1, 0, -10});  // behind the camera: the ray misses it
    clickAt({at.x, at.y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, OverlayButtonIsOverTheWorldCanvas) {
    auto& wo = host_.createObject("World");
    auto& world = wo.addComponent<Canvas>();
    world.renderMode = CanvasRenderMode::WorldSpace;
    // Scaled by 0.01 this is 20 by 20 units at distance 5, enough to lie under both clicked
    // pixels.
    world.worldSize = {2000, 2000};
    world.transform().setPosition({0, 0, 5});
    world.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    world.sortingOrder = 10;  // sorting order does not lift it over overlays
    auto& wbObj = host_.createObject("WorldButton", &wo);
    // Stretched over the whole canvas, the world button is behind the HUD button as well as beside
    // it.
    wbObj.addComponent<UiRect>().stretch();
    wbObj.addComponent<Image>();
    int worldClicks = 0;
    wbObj.addComponent<Button>().addListener([&] { ++worldClicks; });
    // Made on the fixture's own canvas, this covers x 590 to 690 and y 310 to 410: the first click
    // is inside it and the one at (100, 100) is not.
    Button& hud = button("Hud", nullptr, {0.5f, 0.5f}, {100, 100});
    int hudClicks = 0;
    hud.addListener([&] { ++hudClicks; });
    clickAt({640, 360});
    EXPECT_EQ(hudClicks, 1);
    // The front button takes the click alone; it does not pass through to the world behind.
    EXPECT_EQ(worldClicks, 0);
    clickAt({100, 100});
    EXPECT_EQ(worldClicks, 1);
}

TEST_F(UiWorld, TextMeshBuildsGlyphQuadsAroundItsAnchorAndRebuildsOnChange) {
    auto& o = host_.createObject("Sign");
    auto& t = o.addComponent<TextMesh3D>();
    t.text = "EXIT 42";
    t.characterSize = 1.0f;
    frame();
    auto* r = o.getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << "the text mesh brings its renderer";
    // Asking for the mesh is what lays the text out, so this must come before the texture check
    // further down.
    ASSERT_TRUE(r->mesh());
    EXPECT_EQ(r->mesh()->vertexCount(), 6u * 4u) << "one quad per glyph, none for the space";
    const Bounds b = r->mesh()->bounds();
    // The default anchor centres the block on the origin. The vertical tolerance is wider because
    // capitals and digits do not fill the line height evenly.
    EXPECT_NEAR(b.center.x, 0, 0.1f);
    EXPECT_NEAR(b.center.y, 0, 0.25f);
    EXPECT_GT(b.size().x, 2.0f);
    EXPECT_TRUE(r->material()->transparent);
    EXPECT_TRUE(r->material()->unlit);
    ASSERT_TRUE(r->material()->mainTexture());

    // Both changes are picked up together by the next layout: four letters give 16 vertices, and
    // the block now starts near the origin and extends right and up from it.
    t.anchor = TextAnchor::LowerLeft;
    t.text = "EXIT";
    frame();
    const Bounds b2 = r->mesh()->bounds();
    EXPECT_EQ(r->mesh()->vertexCount(), 16u);
    EXPECT_GT(b2.min().x, -0.05f);
    EXPECT_LT(b2.min().x, 0.2f);
    EXPECT_GT(b2.min().y, -0.05f) << "lower anchor: the text block sits above the origin";
}

TEST_F(UiWorld, TextMeshIsLaidOutOnlyWhenItsRendererNeedsTheMesh) {
    // Nothing draws here and nobody asks for the bounds: the text is never laid out.
    auto& o = host_.createObject("Sign");
    auto& t = o.addComponent<TextMesh3D>();
    t.text = "EXIT 42";
    frame();
    frame();
    auto* r = o.getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // This has to be read before mesh() is called, since asking for the mesh ends the wait.
    EXPECT_TRUE(r->meshPending());
    ASSERT_TRUE(r->material()) << "the material is there from the start";
    EXPECT_FALSE(r->material()->mainTexture()) << "no glyphs baked yet";
    // A change before anyone looked leaves it waiting, laid out with the newest text when asked.
    t.text = "EXIT";
    frame();
    EXPECT_TRUE(r->meshPending());
    ASSERT_TRUE(r->mesh());
    // 16 vertices are the four letters of EXIT; the older text would have given 24.
    EXPECT_EQ(r->mesh()->vertexCount(), 16u);
    EXPECT_TRUE(r->material()->mainTexture());
    // rebuild() lays it out at once.
    t.text = "EXIT 9";
    t.rebuild();
    // Checked before mesh() is touched, which shows that rebuild() itself did the work. The five
    // visible characters of the new text make 20 vertices.
    EXPECT_FALSE(r->meshPending());
    EXPECT_EQ(r->mesh()->vertexCount(), 20u);
}

}  // namespace
}  // namespace eng::test
