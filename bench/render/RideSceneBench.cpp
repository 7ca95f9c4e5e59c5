// One frame of a ride-like scene drawn offscreen at 1280×720: a road, 300 low-poly objects
// sharing a handful of meshes and materials, fog, the gradient sky, a world sign, and a full
// HUD (30 labels, 20 images, a button). Run with LP_NUM_THREADS=2 to match the target phones'
// share of llvmpipe. `--screenshot=FILE` also writes one frame as PNG for a look by eye.
#include "engine/app/GameWindow.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <link.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace eng;

// Road texture: dark asphalt with a dashed centre line and solid edge lines.
std::shared_ptr<Texture> roadTexture() {
    const int w = 64, h = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            // Asphalt grey runs from 70 to 78, a fixed pattern of the pixel's position, so the
            // picture is the same on every run.
            int v = 70 + ((x * 7 + y * 13) % 9);
            bool edge = x < 2 || x >= w - 2;
            // Two columns wide, and painted for 18 rows out of every 32. The 64-row texture
            // therefore holds two dashes, each followed by a 14-row gap, and repeats without a
            // jump at the seam.
            bool centre = (x >= 31 && x <= 32) && (y % 32) < 18;
            if (edge || centre) v = 230;
            p[0] = p[1] = static_cast<std::uint8_t>(v);
            // Blue alone sets the three paints apart: 120 beside 230 red and green gives the
            // yellow centre line, 230 gives the white edges, and v + 4 gives the asphalt a faint
            // blue cast.
            p[2] = static_cast<std::uint8_t>(edge || centre ? (centre ? 120 : 230) : v + 4);
            p[3] = 255;
        }
    }
    auto t = std::make_shared<Texture>(w, h, std::move(px), "road");
    t->filter = FilterMode::Trilinear;
    return t;
}

// Owns the engine pieces and the scene they draw. The constructor opens the window and fills the
// scene, then each frame() call advances and draws it once. Callers must check ok before calling
// frame(), because a window that did not open leaves the scene empty.
struct RideScene {
    FrameHost host;
    ControlInput input;
    // These two are pointers so that the constructor body can make them after it has set the video
    // driver. Both are built on the host, which is declared above them and so is destroyed after
    // them.
    std::unique_ptr<VisibilitySystem> visibility;
    std::unique_ptr<GameWindow> window;
    bool ok = false;

    explicit RideScene(bool offscreen = true) {
        // Must come before the window opens, since SDL picks its video driver when video starts.
        // The final 1 replaces a value already in the environment.
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        visibility = std::make_unique<VisibilitySystem>(host);
        window = std::make_unique<GameWindow>(host, input);
        GameWindow::Config cfg;
        cfg.offscreen = offscreen;
        cfg.vsync = !offscreen;  // the window look runs as the game would
        ok = window->open(cfg);
        if (ok) build();
    }

    void build() {
        auto& rs = RenderSettings::current();
        rs.reset();
        // The second sky colour is also the fog colour below, so distant objects fade into a tone
        // the sky contains. The ambient light is refreshed only once this sky is in place.
        rs.skybox = RenderSettings::makeGradientSky(
            {0.18f, 0.42f, 0.82f, 1}, {0.86f, 0.80f, 0.72f, 1}, {0.30f, 0.28f, 0.25f, 1}, 2.0f);
        rs.refreshAmbientFromSky(0.7f);
        rs.fog = true;
        rs.fogColor = {0.86f, 0.80f, 0.72f, 1};
        rs.fogStart = 40;
        // Below the camera's far clip of 260, so objects have faded into the fog before the far
        // plane cuts them off.
        rs.fogEnd = 220;

        auto& camObj = host.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.transform().setPosition({0, 3.2f, -6});
        camObj.transform().setEulerAngles({12, 0, 0});
        auto& cam = camObj.addComponent<Camera>();
        cam.farClip = 260;

        auto& sun = host.createObject("Sun");
        sun.transform().setEulerAngles({40, -30, 0});
        auto& l = sun.addComponent<Light>();
        l.color = {1.0f, 0.93f, 0.8f, 1};
        l.intensity = 1.0f;

        // The road and the verges.
        auto roadMat = std::make_shared<Material>("road");
        roadMat->setMainTexture(roadTexture());
        // Once across and 40 times along the road: the edge lines stay at the two sides, while the
        // dashes repeat down the length.
        roadMat->setTextureScale("_MainTex", {1, 40});
        auto& road = host.createObject("Road");
        road.transform().setPosition({0, 0, 120});
        road.addComponent<MeshRenderer>(MeshBuilder::plane(8, 300, 1, 1, glm::vec4(1)), roadMat);
        auto grassMat = std::make_shared<Material>("grass", glm::vec4(0.42f, 0.62f, 0.3f, 1));
        auto& grass = host.createObject("Grass");
        // Slightly lower than the road, which lies inside the grass area. At equal height the two
        // surfaces would fight for the same depth and flicker.
        grass.transform().setPosition({0, -0.02f, 120});
        grass.addComponent<MeshRenderer>(MeshBuilder::plane(200, 300, 1, 1, glm::vec4(1)),
                                         grassMat);

        // Shared low-poly models.
        MeshBuilder tb;
        // Trunk and crown are merged into one mesh, so a tree costs one object and one renderer.
        // The car below is merged the same way from two boxes and four wheels.
        tb.add(*MeshBuilder::cylinder(0.15f, 1.0f, 6, {0.45f, 0.3f, 0.18f, 1}),
               glm::translate(glm::mat4(1), {0, 0.5f, 0}));
        tb.add(*MeshBuilder::cone(0.9f, 2.2f, 7, {0.2f, 0.5f, 0.25f, 1}),
               glm::translate(glm::mat4(1), {0, 2.0f, 0}));
        auto tree = tb.build("tree");
        auto rock = MeshBuilder::sphere(0.6f, 3, 6, {0.55f, 0.53f, 0.5f, 1});
        MeshBuilder cb;
        cb.add(*MeshBuilder::box({1.8f, 0.7f, 4.0f}), glm::translate(glm::mat4(1), {0, 0.6f, 0}));
        cb.add(*MeshBuilder::box({1.6f, 0.6f, 2.0f}, {0.8f, 0.9f, 1.0f, 1}),
               glm::translate(glm::mat4(1), {0, 1.2f, -0.2f}));
        // One wheel per corner. The matrix applies the rotation first, turning the upright
        // cylinder onto its side along x, and then moves it to its corner. The height of 0.35
        // equals the wheel's radius, so it touches the ground.
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.3f, 1.3f})
                cb.add(*MeshBuilder::cylinder(0.35f, 0.3f, 8, {0.1f, 0.1f, 0.1f, 1}),
                       glm::rotate(glm::translate(glm::mat4(1), {x, 0.35f, z}), glm::radians(90.0f),
                                   {0, 0, 1}));
        auto car = cb.build("car");
        auto post = MeshBuilder::box({0.15f, 1.0f, 0.15f}, {0.9f, 0.9f, 0.9f, 1});
        // Trees, rocks and posts carry their colours in their meshes and share this one material.
        // Cars share one mesh and differ only by material.
        auto white = std::make_shared<Material>("white", glm::vec4(1));
        std::shared_ptr<Material> carMats[3] = {
            std::make_shared<Material>("car red", glm::vec4(0.85f, 0.2f, 0.15f, 1)),
            std::make_shared<Material>("car blue", glm::vec4(0.2f, 0.4f, 0.85f, 1)),
            std::make_shared<Material>("car yellow", glm::vec4(0.95f, 0.8f, 0.2f, 1))};
        for (auto& m : carMats)
            m->setFloat("_Specular", 0.4f);

        int made = 0;
        // Each pass makes one object, so i runs from 0 to 299 and z from 0 to 747.5. The camera
        // stands at z = -6 with a far clip of 260, so well over half of the objects lie beyond its
        // reach.
        for (int i = 0; made < 300; ++i) {
            const float z = static_cast<float>(i) * 2.5f;
            auto& o = host.createObject("obj" + std::to_string(made));
            switch (i % 5) {
                case 0:
                case 1: {
                    // The pattern repeats every 5 objects, an odd number, so both sides get trees:
                    // 0 goes left and 1 right, then 5 goes right and 6 left. The distance from the
                    // middle varies from 7 to 13, clear of the road's half width of 4.
                    float side = (i % 2 ? 1.0f : -1.0f);
                    o.transform().setPosition({side * (7.0f + static_cast<float>(i % 7)), 0, z});
                    o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
                    o.addComponent<MeshRenderer>(tree, white);
                    break;
                }
                case 2:
                    o.transform().setPosition({(i % 4 < 2 ? -5.0f : 5.5f), 0.2f, z});
                    o.addComponent<MeshRenderer>(rock, white);
                    break;
                case 3:
                    // Posts come at i = 3, 8, 13 and so on, alternately odd and even, so they
                    // switch sides each time, just outside the road's edge.
                    o.transform().setPosition({(i % 2 ? -4.2f : 4.2f), 0.5f, z});
                    o.addComponent<MeshRenderer>(post, white);
                    break;
                default:
                    // i % 3 picks both the lane and the colour: i = 4 gives x = 0 and blue, i = 9
                    // gives x = -2.2 and red, i = 14 gives x = 2.2 and yellow. For i = 4, z is 10,
                    // so the car stands at 18; each next car is 10 further on.
                    o.transform().setPosition({(i % 3 - 1) * 2.2f, 0, 10.0f + z * 0.8f});
                    o.addComponent<MeshRenderer>(car, carMats[i % 3]);
                    break;
            }
            ++made;
        }

        auto& sign = host.createObject("Sign");
        sign.transform().setPosition({-3.0f, 2.5f, 14});
        auto& tm = sign.addComponent<TextMesh3D>();
        tm.text = "EXIT 42";
        tm.characterSize = 0.8f;
        tm.color = {1, 1, 1, 1};

        buildHud();
    }

    void buildHud() {
        auto& co = host.createObject("HUD");
        co.addComponent<Canvas>();
        auto panel = [&](const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                         glm::vec2 pos, glm::vec4 color) -> GameObject& {
            auto& o = host.createObject(name, parent);
            // The anchor is passed a second time as the last argument, so a panel is placed by its
            // own matching corner. Offsets then point inwards: the Speedo at {1, 0} uses {-20,
            // 20}.
            o.addComponent<UiRect>().anchorAt(anchor, size, pos, anchor);
            o.addComponent<Image>().color = color;
            return o;
        };
        // 20 images: corner panels, bars and icons.
        auto& top = panel("TopBar", &co, {0.5f, 1}, {1240, 64}, {0, -10}, {0, 0, 0, 0.35f});
        for (int i = 0; i < 6; ++i)
            panel("Icon", &top, {0, 0.5f}, {40, 40}, {20.0f + 50.0f * static_cast<float>(i), 0},
                  {1, 0.8f - 0.1f * static_cast<float>(i), 0.2f, 1});
        auto& fuelBack = panel("FuelBack", &co, {0, 0}, {300, 26}, {20, 20}, {0, 0, 0, 0.5f});
        auto& fuel = panel("Fuel", &fuelBack, {0, 0}, {300, 26}, {0, 0}, {0.2f, 0.85f, 0.3f, 1});
        // The partial fills, horizontal here and radial on the dial, put cut-off shapes into the
        // HUD beside the plain rectangles.
        fuel.getComponent<Image>()->fillMethod = FillMethod::Horizontal;
        fuel.getComponent<Image>()->fillAmount = 0.7f;
        auto& dial = panel("Speedo", &co, {1, 0}, {160, 160}, {-20, 20}, {1, 1, 1, 0.25f});
        auto& needle =
            panel("SpeedFill", &dial, {0.5f, 0.5f}, {140, 140}, {0, 0}, {1, 0.5f, 0.1f, 0.8f});
        needle.getComponent<Image>()->fillMethod = FillMethod::Radial360;
        needle.getComponent<Image>()->fillAmount = 0.6f;
        // One bar, six icons, two fuel panels and two dial panels make 11 images; these eight
        // bring the count to 19.
        for (int i = 0; i < 8; ++i)
            panel("Pip", &co, {1, 1}, {18, 18}, {-30.0f - 26.0f * static_cast<float>(i), -100},
                  {1, 1, 1, 0.8f});
        // The button (the 20th image).
        auto& btn =
            panel("PauseButton", &co, {1, 1}, {120, 48}, {-20, -90}, {0.95f, 0.95f, 0.95f, 1});
        btn.addComponent<Button>().addListener(
            [] { std::cout << "PauseButton clicked" << std::endl; });
        auto& es = host.createObject("EventSystem");
        // The same ControlInput that the window was given and that frame() advances, so a click in
        // the visible window can reach the button.
        es.addComponent<EventSystem>().input = &input;
        es.addComponent<PointerInputModule>();
        // This label is the 30th; the loop below makes the other 29.
        auto& bl = host.createObject("PauseLabel", &btn);
        bl.addComponent<UiRect>().stretch();
        auto& blab = bl.addComponent<Label>("PAUSE", 22);
        blab.bold = true;
        blab.color = {0.1f, 0.1f, 0.15f, 1};
        // 30 labels.
        for (int i = 0; i < 29; ++i) {
            auto& o = host.createObject("Label" + std::to_string(i), &co);
            auto& r = o.addComponent<UiRect>();
            // Three columns, filled row by row. The last label, i = 28, lands in column 1 of row
            // 9, at x = 440 and y = -378.
            const int col = i % 3, row = i / 3;
            r.anchorAt({0, 1}, {300, 28},
                       {20.0f + 420.0f * static_cast<float>(col),
                        -90.0f - 32.0f * static_cast<float>(row)},
                       {0, 1});
            auto& lab =
                o.addComponent<Label>("Score " + std::to_string(1000 * i + 42) + " km/h", 22);
            lab.alignment = TextAnchor::MiddleLeft;
            // Shadows fall on even labels and outlines on every fifth, so the set mixes plain,
            // shadowed, outlined and, at 0, 10 and 20, doubly styled text.
            lab.shadow = (i % 2) == 0;
            lab.outline = (i % 5) == 0;
        }
    }

    void frame() {
        // The input frame opens before the events are polled, so that new key presses belong to
        // the frame the host then runs. The step is a fixed 1/60 s however long drawing takes,
        // which keeps the simulated work independent of the machine's speed.
        input.beginFrame(1.0 / 60);
        window->pollEvents();
        host.runFrame(1.0 / 60);
        window->draw();
        // A frame counts once the GPU (llvmpipe's threads) has drawn it.
        window->renderer().finish();
    }
};

void BM_RideFrame(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles on an iteration
    // count. Being static, the window and scene are built once and shared by those calls.
    static RideScene scene;
    if (!scene.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    // Untimed frames first, so that work done only on first use stays out of the measurement.
    for (int i = 0; i < 3; ++i)
        scene.frame();
    for (auto _ : state)
        scene.frame();
    // Read once after the loop and not divided by the number of iterations, unlike fps, which is a
    // rate: 360 frames in 3 s show as 120.
    const auto& s = scene.window->renderer().stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time matters because llvmpipe draws on its own threads; the CPU time of the calling thread
// would leave their work out.
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::string shot;
    double windowSeconds = 0;
    std::vector<char*> rest;
    // Starts at 0 so that the program name stays first in rest, where the benchmark library
    // expects it. The two options handled here are kept out of that list.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--window=", 9) == 0) {
            windowSeconds = std::atof(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            shot = argv[i] + 13;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Takes precedence over a screenshot if both are asked for. Text that is not a number reads as
    // 0 and leaves this mode off.
    if (windowSeconds > 0) {
        // A real window for a look by eye (under Xvfb: xvfb-run -a); prints the keys it sees.
        RideScene scene(false);
        if (!scene.ok) return 1;
        std::cout << "window open, driver " << scene.window->videoDriver() << std::endl;
        const Uint64 start = SDL_GetTicks64();
        // The clock starts after the scene is built and is checked before each frame, so the run
        // can pass its limit by up to one frame.
        while (!scene.window->quitRequested() &&
               static_cast<double>(SDL_GetTicks64() - start) < windowSeconds * 1000.0) {
            scene.frame();
            for (const char* k : {"Space", "Up", "Left", "Right", "F12"}) {
                // Asked after frame() and before the next beginFrame(), while this frame's key
                // presses are still current.
                if (scene.input.keyDown(ControlInput::keyFromName(k)))
                    std::cout << "key " << k << " down" << std::endl;
            }
        }
        std::cout << "frames drawn " << scene.window->framesDrawn() << std::endl;
        return 0;
    }
    // Returns without running the benchmarks; the exit code tells whether the picture was saved.
    if (!shot.empty()) {
        RideScene scene;
        if (!scene.ok) return 1;
        for (int i = 0; i < 3; ++i)
            scene.frame();
        const bool saved = scene.window->saveScreenshot(shot);
        std::cout << (saved ? "saved " : "could not save ") << shot << "\n";
        return saved ? 0 : 1;
    }
    // Initialize takes the count by address because it removes the flags it recognises from the
    // list.
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
