#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (or, offscreen, SDL's
// offscreen driver on EGL with no display). It feeds SDL events to the input, draws every
// enabled camera by depth and then the UI canvases, and takes screenshots. Headless runs
// never make one; the Screen size stands in for it.

#include "engine/render/DrawList2D.h"
#include "engine/render/GlRenderer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// SDL's window and context handles as SDL declares them, so that including this header
// needs no SDL.
typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace eng {

class FrameHost;
class ControlInput;

class GameWindow {
  public:
    // How to open the window.
    struct Config {
        int width = 1280;  // window size in SDL coordinates
        int height = 720;
        bool offscreen = false;   // SDL's offscreen driver with EGL: no display needed
        bool fullscreen = false;  // desktop fullscreen
        bool vsync = true;        // swap interval 1 (failure under Xvfb is ignored)
        int paceFps = 60;         // when vsync was asked for but is not available: sleep to this
        bool gles = false;        // ask for OpenGL ES 3.0 first (what phones have)
        int msaaSamples = 0;      // multisampling (smoother edges; costly in software GL)
        std::string title = "Tarmac Comet";
    };

    // A closed window drawing `host`'s cameras and canvases, feeding `input`.
    GameWindow(FrameHost& host, ControlInput& input);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Makes the window and context; false (logged, nothing left open) when the video driver,
    // the context or the shaders are not available.
    bool open(const Config& config);
    // Why the last open failed, in words for the player: what is missing and what to do.
    const std::string& failure() const { return failure_; }
    // True between a successful open() and close().
    bool isOpen() const { return window_ != nullptr; }
    // Closes the window and shuts SDL's video down.
    void close();
    // Hands SDL's events to the input; F11 toggles fullscreen, F12 saves a numbered
    // screenshot, a resize updates the Screen size; a quit event sets quitRequested().
    void pollEvents();
    // Draws all enabled cameras (lowest depth first), then the UI canvases, then swaps.
    void draw();
    // Writes the last drawn frame as a PNG (draws it again into the back buffer and reads it);
    // false (logged) when there is no context or the file cannot be written.
    bool saveScreenshot(const std::filesystem::path& png);
    // Resizes the window (SDL coordinates); the Screen follows.
    void setSize(int width, int height);
    // Switches desktop fullscreen on or off.
    void setFullscreen(bool on);
    // Whether the window is in desktop fullscreen now.
    bool isFullscreen() const { return fullscreen_; }
    // The window's size (SDL coordinates) when it was last not fullscreen, for the next start.
    int windowedWidth() const { return windowedWidth_; }
    int windowedHeight() const { return windowedHeight_; }
    // True once the user closed the window.
    bool quitRequested() const { return quitRequested_; }

    // The number F12's screenshot file takes (screenshot-<n>.png); the app wires it to its
    // settings store. Without it the window counts from 1 itself.
    std::function<int()> nextScreenshotNumber;
    // False while a replay plays: live input events are not passed on to the input.
    bool feedInput = true;
    // Extra 2D drawing after the canvases (debug overlays), in window pixels, origin bottom-left.
    std::function<void(DrawList2D&)> overlay;

    // The backend, for stats and tests.
    GlRenderer& renderer() { return *renderer_; }
    // The video driver SDL runs ("x11", "offscreen", ...), empty before open().
    std::string videoDriver() const;
    // Frames drawn since open().
    std::uint64_t framesDrawn() const { return framesDrawn_; }

  private:
    void renderFrame();
    void pace();
    void refreshSize();

    FrameHost& host_;
    ControlInput& input_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    std::string failure_;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int ownScreenshotCount_ = 0;
    std::uint64_t framesDrawn_ = 0;
    int paceFps_ = 0;  // 0: the swap keeps the rate (vsync) or nobody asked
    std::uint64_t lastSwap_ = 0;
};

}  // namespace eng
