#include "engine/app/GameWindow.h"

#include "engine/app/DriverLeaks.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <SDL.h>
#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace eng {

namespace {
auto& log() {
    static auto l = logger("window");
    return l;
}
}  // namespace

GameWindow::GameWindow(FrameHost& host, ControlInput& input)
    : host_(host), input_(input), renderer_(std::make_unique<GlRenderer>()) {}

GameWindow::~GameWindow() {
    close();
}

std::string GameWindow::videoDriver() const {
    const char* d = ownsVideo_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

bool GameWindow::open(const Config& config) {
    if (window_) return true;
    failure_.clear();
    if (config.offscreen) {
        // The offscreen driver draws through EGL with no display at all.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // A finger is a finger: SDL would also send it as the mouse, and the input reads fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log()->error("no video: {}", SDL_GetError());
        failure_ = fmt::format(
            "No display could be opened ({}). Start the game from a desktop session, or run "
            "`tarmac-comet --headless --demo` to watch the headless demo.",
            SDL_GetError());
        return false;
    }
    ownsVideo_ = true;
    // Pads and sensors deliver their events through the same queue; missing ones are fine.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log()->warn("no game controller subsystem: {}", SDL_GetError());
    const std::string driver = videoDriver();
    log()->info("video driver '{}'", driver);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen = asked && std::string(asked) == "offscreen";
    if (!config.offscreen && !askedOffscreen && driver == "offscreen") {
        // A window nobody can see would leave the player with a game running in the dark.
        failure_ =
            "No display was found (neither DISPLAY nor WAYLAND_DISPLAY is set). Start the game "
            "from a desktop session, or run `tarmac-comet --headless --demo` to watch the headless "
            "demo.";
        log()->error("no display: SDL could only pick the offscreen driver");
        close();
        return false;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.offscreen) flags |= SDL_WINDOW_HIDDEN;

    struct Attempt {
        int profile, major, minor;
        const char* name;
    };
    // Desktop core first; GLES 3.0 (what phones have) where core is missing.
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"};
    const Attempt es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"};
    const Attempt attempts[] = {config.gles ? es : core, config.gles ? core : es};
    // With multisampling asked for, each profile is tried with it first, then without.
    struct Try {
        Attempt a;
        int samples;
    };
    std::vector<Try> tries;
    for (const auto& a : attempts) {
        if (config.msaaSamples > 1) tries.push_back({a, config.msaaSamples});
        tries.push_back({a, 0});
    }
    for (const auto& [a, samples] : tries) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window_ =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, config.width), std::max(1, config.height), flags);
        if (!window_) {
            log()->warn("no window for {}: {}", a.name, SDL_GetError());
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            log()->info("context: {}{}", a.name,
                        samples > 1 ? fmt::format(", {}x multisampling", samples) : "");
            break;
        }
        log()->warn("no {} context: {}", a.name, SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        log()->error("no GL context could be made; the window stays closed");
        failure_ =
            "The graphics driver offers neither OpenGL 3.3 nor OpenGL ES 3.0, which the game "
            "needs. Install or update the graphics driver (on Debian the package "
            "libgl1-mesa-dri gives a software one).";
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    keepDriverLibrariesLoaded();
    paceFps_ = 0;
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0) {
        if (config.vsync) paceFps_ = std::max(0, config.paceFps);
        log()->info("swap interval not set ({}); {}", SDL_GetError(),
                    paceFps_ > 0 ? fmt::format("frames paced to {} per second", paceFps_)
                                 : std::string("frames not synced"));
    }
    fullscreen_ = config.fullscreen;
    windowedWidth_ = std::max(1, config.width);
    windowedHeight_ = std::max(1, config.height);
    if (!renderer_->init()) {
        close();
        return false;
    }
    refreshSize();
    quitRequested_ = false;
    framesDrawn_ = 0;
    return true;
}

void GameWindow::close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_ = std::make_unique<GlRenderer>();  // frees GL objects while the context lives
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        // Pads the input opened must close before their subsystem goes.
        input_.closeDevices();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
}

void GameWindow::refreshSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!fullscreen_ && w > 0 && h > 0) {
        windowedWidth_ = w;
        windowedHeight_ = h;
    }
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    Screen::setSize(pw, ph);
    const float pixelsPerPoint = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    Screen::setDensity(ddpi, pixelsPerPoint);
    // A phone's dense canvas in the browser has over four times the pixels of its page and a
    // GPU (or, in tests, a CPU) that pays for each: there the world is drawn at three quarters,
    // unless the player chose otherwise. The desktop draws at the window's resolution.
    RenderScale::setAutomatic(platform::inBrowser() && pixelsPerPoint >= 2.0f ? 0.75f : 1.0f);
    input_.setWindowSize(w, h);
}

void GameWindow::setSize(int width, int height) {
    if (!window_) {
        Screen::setSize(width, height);
        return;
    }
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    refreshSize();
    // The offscreen driver does not resize its surface from SetWindowSize alone.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w != width || h != height) {
        log()->info("drawable is {}x{} after asking for {}x{}", w, h, width, height);
    }
}

void GameWindow::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log()->warn("fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    refreshSize();
}

void GameWindow::pollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (feedInput) input_.handleSdlEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    refreshSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
                // A hidden window (a browser's tab put behind another, a phone's call) is as
                // good as one that lost focus.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    ApplicationFocus::set(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    ApplicationFocus::set(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                ApplicationFocus::set(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ApplicationFocus::set(true);
                break;
            // The pointer hides while the player rides with keys or a pad, and comes back as
            // soon as the mouse moves or clicks.
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
                if (e.type == SDL_MOUSEBUTTONDOWN || e.motion.xrel != 0 || e.motion.yrel != 0)
                    SDL_ShowCursor(SDL_ENABLE);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                SDL_ShowCursor(SDL_DISABLE);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (std::abs(e.caxis.value) > 16000) SDL_ShowCursor(SDL_DISABLE);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                SDL_ShowCursor(SDL_DISABLE);
                if (e.key.keysym.sym == SDLK_F11) {
                    setFullscreen(!fullscreen_);
                } else if (e.key.keysym.sym == SDLK_F12) {
                    const int n =
                        nextScreenshotNumber ? nextScreenshotNumber() : ++ownScreenshotCount_;
                    const std::string name = "screenshot-" + std::to_string(n) + ".png";
                    if (saveScreenshot(name)) log()->info("screenshot saved to {}", name);
                }
                break;
            default:
                break;
        }
    }
}

void GameWindow::renderFrame() {
    GlRenderer& r = *renderer_;
    const int w = Screen::width(), h = Screen::height();
    r.beginFrame(w, h);
    const Rect full{0, 0, static_cast<float>(w), static_cast<float>(h)};
    const auto canvases = Canvas::allCanvases(&host_);
    const auto cameras = Camera::allCameras(&host_);
    // Black where no camera draws; skipped when the first camera clears the whole window.
    const bool covered = !cameras.empty() && cameras[0]->viewport == Rect{0, 0, 1, 1} &&
                         (cameras[0]->clearFlags == ClearFlags::Sky ||
                          cameras[0]->clearFlags == ClearFlags::SolidColor);
    // At a render scale below 1 the views and the canvases standing in the world draw into a
    // smaller target that is then stretched over the window; every other canvas is drawn after
    // that, at the window's own resolution.
    const bool scaled = !cameras.empty() && r.beginScaledViews(RenderScale::current());
    if (!covered) r.clearAll({0, 0, 0, 1});
    DrawList2D list;
    auto cameraCanvases = [&](Camera* cam) {
        const Rect px = cam->pixelRect();
        for (Canvas* c : canvases) {
            if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera &&
                c->worldCamera.get() == cam) {
                list.clear();
                c->buildDrawList(list);
                r.drawList(list, glm::ortho(px.x, px.x + px.width, px.y, px.y + px.height), px);
            }
        }
    };
    for (Camera* cam : cameras) {
        r.renderCamera(*cam, &host_);
        const Rect px = cam->pixelRect();
        for (Canvas* c : canvases) {
            if (c->renderMode == CanvasRenderMode::WorldSpace &&
                (!c->worldCamera || c->worldCamera.get() == cam)) {
                list.clear();
                c->buildDrawList(list);
                r.drawList(list, cam->viewProjection() * c->worldMatrix(), px, true);
            }
        }
        if (!scaled) cameraCanvases(cam);
    }
    if (scaled) {
        r.endScaledViews();
        // Drawn over the stretched picture in the cameras' order (a later camera's view no
        // longer covers an earlier camera's canvas).
        for (Camera* cam : cameras)
            cameraCanvases(cam);
    }
    const glm::mat4 screenMvp = glm::ortho(0.0f, full.width, 0.0f, full.height);
    for (Canvas* c : canvases) {
        // A camera canvas without its camera falls back to the whole window.
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay ||
            (c->renderMode == CanvasRenderMode::ScreenSpaceCamera && !c->worldCamera)) {
            list.clear();
            c->buildDrawList(list);
            r.drawList(list, screenMvp, full);
        }
    }
    if (overlay) {
        list.clear();
        overlay(list);
        r.drawList(list, screenMvp, full);
    }
    r.checkErrors("frame");
}

void GameWindow::pace() {
    // Without vsync (Xvfb's GLX) the loop would spin as fast as it can: sleep out the frame.
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = freq / static_cast<std::uint64_t>(paceFps_);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastSwap_ != 0 && now - lastSwap_ < frame) {
        const auto waitMs = static_cast<Uint32>((frame - (now - lastSwap_)) * 1000 / freq);
        if (waitMs > 0) SDL_Delay(waitMs);
        now = SDL_GetPerformanceCounter();
    }
    // Keep the beat unless a frame ran long; then start again from now.
    lastSwap_ = (lastSwap_ != 0 && now - lastSwap_ < 2 * frame) ? lastSwap_ + frame : now;
}

void GameWindow::draw() {
    if (!window_) return;
    renderFrame();
    if (paceFps_ > 0) pace();
    SDL_GL_SwapWindow(window_);
    ++framesDrawn_;
}

bool GameWindow::saveScreenshot(const std::filesystem::path& png) {
    if (!window_ || !renderer_->ready()) {
        log()->error("screenshot {}: no GL context (run windowed or --offscreen)", png.string());
        return false;
    }
    // The picture shows the scene as the frame draws it (bodies between their physics steps).
    host_.beginDraw();
    renderFrame();
    host_.endDraw();
    glFinish();
    auto px = renderer_->readPixels();
    // The framebuffer's alpha is not the picture's: write it opaque.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    const int w = renderer_->framebufferWidth(), h = renderer_->framebufferHeight();
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(png.string().c_str(), w, h, 4, px.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        log()->error("screenshot {}: cannot write the file", png.string());
        return false;
    }
    return true;
}

}  // namespace eng
