// Draws small scenes through SDL's offscreen driver (EGL, no display) and checks pixels.
#include "engine/app/GameWindow.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

// Builds small scenes in a FrameHost, draws them in a hidden GameWindow and compares single pixels
// with the colours the scene should give. A test creates its objects, steps the host with
// runFrame, then draws and reads back; pixels are RGBA bytes with the bottom row first. Screen,
// RenderSettings and RenderScale are shared by the process, so the fixture resets them before and
// after each test. Tests skip themselves where no offscreen GL can be opened. A derived fixture
// repeats two of the scenes with GLES shaders.
void expectNear(glm::ivec4 got, glm::ivec3 want, int tolerance, const char* what);

class OffscreenRender : public ::testing::Test {
  protected:
    // The order matters: SDL reads its video driver setting when it starts, so the variable is set
    // before the window opens, and the shared render state is reset before the window can pick it
    // up.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Screen::reset();
        RenderSettings::current().reset();
        RenderScale::reset();
        window_ = std::make_unique<GameWindow>(host_, input_);
        GameWindow::Config cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.offscreen = true;
        cfg.vsync = false;
        // Set by the derived fixture before it calls this method; false asks for the desktop
        // variant.
        cfg.gles = gles_;
        // A machine without the driver skips the test instead of failing it.
        if (!window_->open(cfg))
            GTEST_SKIP() << "offscreen GL (SDL offscreen driver + EGL) is not available";
        // The tests compute pixel positions from these constants, so a drawable of another size
        // would make every check look in the wrong place.
        ASSERT_EQ(Screen::width(), kWidth);
        ASSERT_EQ(Screen::height(), kHeight);
    }
    // Runs after a skipped or failed SetUp too, so it can't count on an open window. The window
    // goes first, before the shared state is reset.
    void TearDown() override {
        window_.reset();
        std::error_code ec;
        // The error code overload reports failure through ec instead of throwing, so a leftover
        // file can't fail a test.
        std::filesystem::remove_all(dir(), ec);
        Screen::reset();
        RenderSettings::current().reset();
        RenderScale::reset();
    }

    // The default position is five units back along -Z looking towards +Z, so a quad left at the
    // origin shows its front in the middle of the view.
    Camera& makeCamera(glm::vec3 pos = {0, 0, -5}) {
        auto& o = host_.createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(pos);
        return o.addComponent<Camera>();
    }

    // The pixel at (x, y) with the origin at the bottom-left, 0..255.
    glm::ivec4 pixel(const std::vector<std::uint8_t>& px, int x, int y) const {
        // Rows are kWidth pixels of four bytes: (2, 2) starts at byte (2 * 320 + 2) * 4 = 2568.
        // There is no range check, so callers must stay inside the frame.
        const auto* p = &px[static_cast<std::size_t>(y * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Draws the host's current state without stepping it, so runFrame has to come first. Each read
    // also saves a screenshot, which exercises that path in every scene.
    std::vector<std::uint8_t> drawAndRead() {
        window_->draw();
        EXPECT_TRUE(window_->saveScreenshot(dir() / "frame.png"));
        return window_->renderer().readPixels();
    }
    // The process id keeps test processes running side by side from sharing a directory. It is
    // created on every call, so callers can write into it at once.
    std::filesystem::path dir() {
        auto d =
            std::filesystem::temp_directory_path() / ("hw-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }

    // A red quad in the middle of a black view and a yellow 41×21 panel in the top-left corner
    // of an overlay canvas, drawn at render scale `scale`.
    std::vector<std::uint8_t> drawQuadAndPanel(float scale) {
        // Chosen before the draw that should use it. The scene isn't stepped between calls, so two
        // frames can differ only through the scale.
        RenderScale::choose(scale);
        window_->draw();
        return window_->renderer().readPixels();
    }
    void buildQuadAndPanel() {
        Camera& cam = makeCamera();
        cam.clearFlags = ClearFlags::SolidColor;
        cam.backgroundColor = {0, 0, 0, 1};
        auto mat = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
        mat->unlit = true;
        host_.createObject("quad").addComponent<MeshRenderer>(MeshBuilder::quad(2, 2), mat);
        auto& co = host_.createObject("canvas");
        // Equal to the window's size, so one canvas unit is one pixel.
        co.addComponent<Canvas>().referenceResolution = {320, 180};
        auto& io = host_.createObject("panel", &co);
        // The odd size is deliberate for the half scale check: 41 / 2 = 20.5, so a panel drawn at
        // half resolution couldn't keep its edge on a whole pixel.
        io.addComponent<UiRect>().anchorAt({0, 1}, {41, 21}, {0, 0}, {0, 1});
        io.addComponent<Image>().color = {1, 1, 0, 1};
        host_.runFrame(1.0 / 60);
    }
    // Red pixels along the middle row.
    int redAcross(const std::vector<std::uint8_t>& px) const {
        // The panel's yellow is strong in red too, but it covers only rows 159 to 179, so the
        // middle row 90 counts the quad alone.
        int n = 0;
        for (int x = 0; x < kWidth; ++x)
            n += pixel(px, x, kHeight / 2).r > 128 ? 1 : 0;
        return n;
    }
    // At half scale the world is drawn into a quarter of the pixels and stretched to the same
    // place, while the UI keeps the window's own resolution: its edges stay on whole pixels.
    void expectHalfScaleViews() {
        buildQuadAndPanel();
        // The full scale frame serves twice: as the measure for the quad's width and as the
        // picture that must come back at the end.
        const auto full = drawQuadAndPanel(1.0f);
        EXPECT_EQ(window_->renderer().viewsWidth(), kWidth);
        const auto half = drawQuadAndPanel(0.5f);
        EXPECT_TRUE(window_->renderer().checkErrors("scaled views"));
        EXPECT_EQ(window_->renderer().viewsWidth(), kWidth / 2);
        EXPECT_EQ(window_->renderer().viewsHeight(), kHeight / 2);
        expectNear(pixel(half, kWidth / 2, kHeight / 2), {255, 0, 0}, 2, "the quad, stretched");
        expectNear(pixel(half, 2, 2), {0, 0, 0}, 1, "the view's clear colour");
        // One pixel of the small target covers two of the window, so each edge of the quad may
        // move by about a pixel.
        EXPECT_NEAR(redAcross(half), redAcross(full), 2) << "the quad is as wide as unscaled";
        expectNear(pixel(half, 40, kHeight - 5), {255, 255, 0}, 1, "the panel's last column");
        // The panel fills columns 0 to 40. Column 40 must be fully yellow and column 41 fully
        // black; stretching the panel would mix the two.
        expectNear(pixel(half, 41, kHeight - 5), {0, 0, 0}, 1, "right of the panel: no blur");
        // 21 rows down from the top reach row 159, so row 158 is the first one outside.
        expectNear(pixel(half, 5, kHeight - 22), {0, 0, 0}, 1, "below the panel: no blur");
        // A screenshot is the frame as the player sees it.
        ASSERT_TRUE(window_->saveScreenshot(dir() / "half.png"));
        int w = 0, h = 0, n = 0;
        stbi_uc* png = stbi_load((dir() / "half.png").string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        stbi_image_free(png);
        // Back at full scale the views draw straight into the window again.
        const auto again = drawQuadAndPanel(1.0f);
        EXPECT_EQ(window_->renderer().viewsWidth(), kWidth);
        // Byte for byte equality, not a tolerance: nothing of the half scale pass may linger once
        // the scale is back at 1.
        EXPECT_EQ(again, full);
    }

    bool gles_ = false;
    // Both sizes are even, so half scale gives a whole 160 by 90 target.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    FrameHost host_;
    ControlInput input_;
    // Declared last, so it is destroyed before the host and the input it was constructed with,
    // even if TearDown hasn't released it.
    std::unique_ptr<GameWindow> window_;
};

// Compares red, green and blue only; alpha is ignored. The checks don't stop the test, so one run
// reports every wrong channel.
void expectNear(glm::ivec4 got, glm::ivec3 want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(OffscreenRender, UnlitQuadInTheCentreOverTheSky) {
    Camera& cam = makeCamera();
    (void)cam;
    auto& rs = RenderSettings::current();
    // A flat sky (all three colours alike) makes the corner's colour exact.
    rs.skybox = RenderSettings::makeGradientSky({0, 0.5f, 1, 1}, {0, 0.5f, 1, 1}, {0, 0.5f, 1, 1});
    auto& quad = host_.createObject("quad");
    auto mat = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    // Without lighting the pixel should be the material's own colour, which allows a tight
    // tolerance.
    mat->unlit = true;
    quad.addComponent<MeshRenderer>(MeshBuilder::quad(1, 1), mat);
    host_.runFrame(1.0 / 60);

    auto px = drawAndRead();
    expectNear(pixel(px, kWidth / 2, kHeight / 2), {255, 0, 0}, 2, "centre: the red quad");
    // Half green is 0.5 * 255 = 127.5, stored as 127 or 128, which the tolerance covers.
    expectNear(pixel(px, 2, 2), {0, 128, 255}, 2, "bottom-left corner: the sky");
    expectNear(pixel(px, kWidth - 3, kHeight - 3), {0, 128, 255}, 2, "top-right corner: the sky");
}

TEST_F(OffscreenRender, GradientSkyTopAndBottomDiffer) {
    Camera& cam = makeCamera({0, 0, 0});
    // A wide view reaches about 45 degrees up and down at the frame's edges, far enough from the
    // horizon for the gradient to show clearly.
    cam.fieldOfView = 90;
    RenderSettings::current().skybox =
        RenderSettings::makeGradientSky({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1});
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    const glm::ivec4 top = pixel(px, kWidth / 2, kHeight - 1);
    const glm::ivec4 mid = pixel(px, kWidth / 2, kHeight / 2);
    const glm::ivec4 bottom = pixel(px, kWidth / 2, 0);
    // The sky fades from white to blue going up, so red falls while blue stays full; the margin of
    // 40 asks for a visible fade without fixing its exact curve.
    EXPECT_GT(top.b, top.r + 40) << "up is bluer";
    EXPECT_GT(bottom.g, bottom.r + 40) << "down is greener";
    expectNear(mid, {255, 255, 255}, 3, "the horizon");
}

TEST_F(OffscreenRender, SunLightsFacesTurnedToIt) {
    Camera& cam = makeCamera({0, 0, -4});
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& rs = RenderSettings::current();
    // One ambient colour for all directions, so a difference between the two faces can come only
    // from the sun.
    rs.ambientMode = AmbientMode::Flat;
    rs.ambientLight = {0.1f, 0.1f, 0.1f, 1};
    auto& sun = host_.createObject("sun");
    sun.transform().setEulerAngles({0, 90, 0});  // shines along +X: lights the box's -X face
    sun.addComponent<Light>().color = {1, 1, 1, 1};
    auto& box = host_.createObject("box");
    box.transform().setEulerAngles({0, 45, 0});  // shows its -X and -Z faces to the camera
    auto mat = std::make_shared<Material>("white", glm::vec4(1));
    mat->setFloat("_Rim", 0);
    box.addComponent<MeshRenderer>(MeshBuilder::box(), mat);
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    // The 45 degree turn puts an upright edge of the box in the middle column, so 20 pixels to
    // either side land on two different faces.
    const glm::ivec4 left = pixel(px, kWidth / 2 - 20, kHeight / 2);
    const glm::ivec4 right = pixel(px, kWidth / 2 + 20, kHeight / 2);
    EXPECT_GT(left.r, 150) << "the face towards the sun is bright";
    // Ambient light alone on white gives about 0.1 * 255 = 26, well under the limit.
    EXPECT_LT(right.r, 60) << "the face away from the sun has only ambient light";
}

TEST_F(OffscreenRender, LinearFogFadesFarObjectsToTheFogColour) {
    Camera& cam = makeCamera({0, 0, 0});
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = {0, 1, 0, 1};
    rs.fogStart = 5;
    rs.fogEnd = 10;
    auto mat = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    mat->unlit = true;
    auto& nearBox = host_.createObject("near");
    // At depth 4 this box lies before the fog starts at 5; the other one, at depth 20, lies well
    // past its end at 10.
    nearBox.transform().setPosition({-1.5f, 0, 4});
    nearBox.addComponent<MeshRenderer>(MeshBuilder::box(glm::vec3(1, 1, 0.1f)), mat);
    auto& farBox = host_.createObject("far");
    farBox.transform().setPosition({8, 0, 20});
    // Enlarged because it is five times as far away, so that the sampled pixel falls well inside
    // it.
    farBox.transform().setLocalScale({5, 5, 1});
    farBox.addComponent<MeshRenderer>(MeshBuilder::box(glm::vec3(1, 1, 0.1f)), mat);
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    // Projecting the box's centre finds the pixel to test without repeating the camera's maths;
    // both use a bottom-left origin.
    glm::vec3 n = cam.worldToScreenPoint({-1.5f, 0, 4});
    glm::vec3 f = cam.worldToScreenPoint({8, 0, 20});
    expectNear(pixel(px, static_cast<int>(n.x), static_cast<int>(n.y)), {255, 0, 0}, 3,
               "near: no fog");
    expectNear(pixel(px, static_cast<int>(f.x), static_cast<int>(f.y)), {0, 255, 0}, 3,
               "far: all fog");
}

// Over a sky that fades to the fog's colour, what lies wholly past the end of the fog is left
// out (it would come out as that same colour); what reaches into the fog is still drawn, and a
// sky of another colour keeps even the far ones.
TEST_F(OffscreenRender, PastTheFogEndOverASkyOfTheFogsColourNothingIsDrawn) {
    struct Case {
        glm::vec4 horizon;
        int culled;  // of the two far boxes
    };
    // The first pass has a sky in the fog's green, so the box wholly past the end is skipped. The
    // blue sky of the second pass would show through a skipped box, so nothing may be culled.
    for (const Case c : {Case{{0, 1, 0, 1}, 1}, Case{{0, 0, 1, 1}, 0}}) {
        // Removes the previous pass's camera and boxes, which would otherwise be drawn and counted
        // again.
        host_.unloadScene();
        Camera& cam = makeCamera({0, 0, 0});
        auto& rs = RenderSettings::current();
        rs.skybox = RenderSettings::makeGradientSky(c.horizon, c.horizon, c.horizon);
        rs.fog = true;
        rs.fogColor = {0, 1, 0, 1};
        rs.fogStart = 5;
        rs.fogEnd = 10;
        auto mat = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
        mat->unlit = true;
        auto& beyond = host_.createObject("beyond");
        beyond.transform().setPosition({8, 0, 20});
        beyond.transform().setLocalScale({5, 5, 1});
        beyond.addComponent<MeshRenderer>(MeshBuilder::box(glm::vec3(1, 1, 0.1f)), mat);
        auto& reaching = host_.createObject("reaching");
        reaching.transform().setPosition({-3, 0, 9.5f});
        // One unit deep and scaled by 2, the box spans z 8.5 to 10.5. It crosses the fog's end at
        // 10, so testing only its far side would drop it wrongly.
        reaching.transform().setLocalScale({1, 1, 2});
        reaching.addComponent<MeshRenderer>(MeshBuilder::box(glm::vec3(1, 1, 1)), mat);
        host_.runFrame(1.0 / 60);
        auto px = drawAndRead();
        // Exactly one in the first pass: the reaching box must not be counted.
        EXPECT_EQ(window_->renderer().stats().culled, c.culled);
        const glm::vec3 f = cam.worldToScreenPoint({8, 0, 20});
        const glm::ivec4 far = pixel(px, static_cast<int>(f.x), static_cast<int>(f.y));
        // Either way the picture is the same there: the sky, or the box in fog colour.
        expectNear(far, {0, 255, 0}, 3, "beyond: the fog's colour");
        const glm::vec3 n = cam.worldToScreenPoint({-3, 0, 8.6f});
        const glm::ivec4 near = pixel(px, static_cast<int>(n.x), static_cast<int>(n.y));
        // The front lies at depth 8.5, about 9.0 away from the eye; by either measure the fog
        // isn't complete there, so part of the red remains.
        EXPECT_GT(near.r, 20) << "the box reaching into the fog still shows some red";
    }
}

TEST_F(OffscreenRender, SideBySideViewportsEachDrawTheirOwnView) {
    // Headset mode: two cameras with half-width viewports.
    Camera& left = makeCamera();
    left.viewport = {0, 0, 0.5f, 1};
    left.clearFlags = ClearFlags::SolidColor;
    left.backgroundColor = {1, 0, 0, 1};
    auto& ro = host_.createObject("right eye");
    ro.transform().setPosition({0, 0, -5});
    Camera& right = ro.addComponent<Camera>();
    right.viewport = {0.5f, 0, 0.5f, 1};
    // Each camera clears only its own half. If a clear covered the whole window, this later camera
    // would paint the left half blue.
    right.clearFlags = ClearFlags::SolidColor;
    right.backgroundColor = {0, 0, 1, 1};
    // Cameras are sorted by depth, so this one comes after the left eye, whose depth is left at
    // its default.
    right.depth = 1;
    // Half of 320 by the full 180: each eye has the shape of its own viewport, not that of the
    // window.
    EXPECT_FLOAT_EQ(left.aspect(), 160.0f / 180.0f);
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    expectNear(pixel(px, 10, 90), {255, 0, 0}, 1, "left half");
    // The halves meet at column 160, so columns 150 and 170 check both sides close to the seam.
    expectNear(pixel(px, 150, 90), {255, 0, 0}, 1, "left half, near the middle");
    expectNear(pixel(px, 170, 90), {0, 0, 255}, 1, "right half, near the middle");
    expectNear(pixel(px, 310, 90), {0, 0, 255}, 1, "right half");
}

TEST_F(OffscreenRender, TransparentQuadBlendsOverOpaque) {
    Camera& cam = makeCamera();
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto red = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    red->unlit = true;
    auto glass = std::make_shared<Material>("glass", glm::vec4(0, 0, 1, 0.5f));
    glass->unlit = true;
    glass->transparent = true;
    auto& back = host_.createObject("back");
    // One unit behind the glass. If the glass were drawn first and wrote depth, the red quad would
    // fail the depth test and the centre would show no red.
    back.transform().setPosition({0, 0, 1});
    back.addComponent<MeshRenderer>(MeshBuilder::quad(2, 2), red);
    // Made first but nearer: must still draw after the opaque quad.
    auto& front = host_.createObject("front");
    front.addComponent<MeshRenderer>(MeshBuilder::quad(1, 1), glass);
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    // An alpha of 0.5 keeps half of what is below: red 0.5 * 255 and blue 0.5 * 255, each about
    // 128.
    expectNear(pixel(px, kWidth / 2, kHeight / 2), {128, 0, 128}, 3, "half blue over red");
}

TEST_F(OffscreenRender, OverlayCanvasImageDrawsOverTheScene) {
    Camera& cam = makeCamera();
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& co = host_.createObject("canvas");
    Canvas& canvas = co.addComponent<Canvas>();
    // Matches the window, so the panel's 40 by 20 units are 40 by 20 pixels, covering columns 0 to
    // 39 and rows 160 to 179.
    canvas.referenceResolution = {320, 180};
    auto& io = host_.createObject("panel", &co);
    auto& r = io.addComponent<UiRect>();
    r.anchorAt({0, 1}, {40, 20}, {0, 0}, {0, 1});  // top-left corner, 40×20
    io.addComponent<Image>().color = {1, 1, 0, 1};
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    expectNear(pixel(px, 5, kHeight - 5), {255, 255, 0}, 1, "inside the panel");
    expectNear(pixel(px, 45, kHeight - 5), {0, 0, 0}, 1, "right of the panel");
    expectNear(pixel(px, 5, kHeight - 25), {0, 0, 0}, 1, "below the panel");
}

// Plain panels and textured images take different programs; in one canvas they alternate, and
// each must land where it belongs in its own colour, blended over what is under it.
TEST_F(OffscreenRender, PlainAndTexturedCanvasPiecesAlternateInOneList) {
    Camera& cam = makeCamera();
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& co = host_.createObject("canvas");
    Canvas& canvas = co.addComponent<Canvas>();
    canvas.referenceResolution = {320, 180};
    struct Piece {
        float x;
        glm::vec4 color;
        std::shared_ptr<Texture> texture;
        // The colour expected on screen after blending over black: red at alpha 0.5 becomes 128.
        glm::ivec3 want;
    };
    const Piece pieces[] = {
        {0, {1, 0, 0, 0.5f}, nullptr, {128, 0, 0}},                           // plain, half
        {50, {1, 1, 1, 1}, Texture::solid({0, 1, 0, 1}, 4), {0, 255, 0}},     // textured
        {100, {0, 0, 1, 1}, nullptr, {0, 0, 255}},                            // plain again
        {150, {1, 1, 1, 1}, Texture::solid({1, 1, 0, 1}, 4), {255, 255, 0}},  // textured again
    };
    for (const auto& p : pieces) {
        auto& io = host_.createObject("piece", &co);
        // Pieces are 40 wide and start 50 apart, so a gap of 10 keeps them from covering each
        // other.
        io.addComponent<UiRect>().anchorAt({0, 1}, {40, 20}, {p.x, 0}, {0, 1});
        auto& image = io.addComponent<Image>();
        image.color = p.color;
        image.texture = p.texture;
    }
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    for (const auto& p : pieces) {
        // The middle column of the piece, for example 50 + 20 = 70 for the second one.
        const int x = static_cast<int>(p.x) + 20;
        expectNear(pixel(px, x, kHeight - 10), p.want, 2, "inside the piece");
        // The pieces end 20 rows below the top, so 30 rows down must still show the clear colour,
        // even under the textured ones.
        expectNear(pixel(px, x, kHeight - 30), {0, 0, 0}, 1, "below the piece");
    }
}

TEST_F(OffscreenRender, AtHalfScaleTheWorldIsStretchedAndTheUiStaysSharp) {
    expectHalfScaleViews();
}

TEST_F(OffscreenRender, ScreenshotFileReadsBackAsTheFrame) {
    Camera& cam = makeCamera();
    cam.clearFlags = ClearFlags::SolidColor;
    // The three channels differ, so swapped channels would show: 0.2, 0.4 and 0.6 of 255 are 51,
    // 102 and 153.
    cam.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    host_.runFrame(1.0 / 60);
    window_->draw();
    const auto file = dir() / "shot.png";
    ASSERT_TRUE(window_->saveScreenshot(file));
    int w = 0, h = 0, n = 0;
    // Asking for four channels makes stb_image return RGBA whatever the file stores, so data[3] is
    // alpha.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // First PNG row is the top of the picture.
    EXPECT_NEAR(data[0], 51, 1);
    EXPECT_NEAR(data[1], 102, 1);
    EXPECT_NEAR(data[2], 153, 1);
    EXPECT_EQ(data[3], 255);
    stbi_image_free(data);
    // A missing parent directory is reported through the return value, and the method doesn't
    // create it.
    EXPECT_FALSE(window_->saveScreenshot(dir() / "no-such-dir" / "x.png"));
}

TEST_F(OffscreenRender, ResizeChangesTheDrawableAndTheScreenshot) {
    makeCamera();
    // Resizing an open window has to update Screen at once, before the next frame, because cameras
    // take their aspect from it.
    window_->setSize(200, 100);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    host_.runFrame(1.0 / 60);
    window_->draw();
    const auto file = dir() / "small.png";
    ASSERT_TRUE(window_->saveScreenshot(file));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    // The file must follow the new drawable rather than the size the window was opened with.
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    stbi_image_free(data);
}

// The same shaders built as GLSL ES 3.00, as phones will run them.
class OffscreenRenderEs : public OffscreenRender {
  protected:
    void SetUp() override {
        // Set first because the base SetUp copies the flag into the window's config before opening
        // it; later it would have no effect.
        gles_ = true;
        OffscreenRender::SetUp();
    }
};

TEST_F(OffscreenRenderEs, LitFoggedTexturedSceneDrawsWithEsShaders) {
    Camera& cam = makeCamera();
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogMode = FogMode::Exponential;
    // So thin that it hardly tints the quad: over 5 units the factor is 1 - exp(-0.005), about
    // 0.005. The fog code still runs.
    rs.fogDensity = 0.001f;
    host_.createObject("sun").addComponent<Light>();
    auto& lamp = host_.createObject("lamp");
    // Placed between the camera and the quad, so it lights the side that is seen.
    lamp.transform().setPosition({0, 0, -1});
    lamp.addComponent<Light>().type = LightType::Point;
    auto mat = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    mat->setMainTexture(Texture::solid({1, 1, 1, 1}));
    mat->setFloat("_Specular", 0.5f);
    host_.createObject("quad").addComponent<MeshRenderer>(MeshBuilder::quad(2, 2), mat);
    host_.runFrame(1.0 / 60);
    auto px = drawAndRead();
    // GL records errors instead of stopping, so a rejected call could go unnoticed if only pixels
    // were checked.
    EXPECT_TRUE(window_->renderer().checkErrors("test"));
    const glm::ivec4 c = pixel(px, kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 100);
    // The lit colour depends on several terms at once, so the check asks only for a clearly red
    // pixel, not an exact value.
    EXPECT_LT(c.g, c.r / 2);
    expectNear(pixel(px, 2, 2), {0, 0, 0}, 1, "the clear colour");
}

// The scaled target's colour and depth formats are ones GLES 3.0 (and WebGL 2) draw into.
TEST_F(OffscreenRenderEs, AtHalfScaleTheWorldIsStretchedAndTheUiStaysSharp) {
    // Runs the same checks as the desktop test, including the exact return to full scale, with the
    // window opened for GLES.
    expectHalfScaleViews();
}

}  // namespace
}  // namespace eng
