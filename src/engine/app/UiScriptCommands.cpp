/*
 * Turns script words into pointer, finger, window, screenshot and focus actions, reporting failure
 * as text and success as an empty string. Click and tap resolve an object name to a screen point,
 * then press and release there with a frame after each; finger resolves a point the same way but
 * runs no frame. Input changes to pointer and fingers pass through one helper that either queues
 * them or applies them at once.
 */
#include "engine/app/UiScriptCommands.h"

#include "engine/app/GameWindow.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/ValueText.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {

// A queued action can outlive the command that made it, so the lambdas passed here copy the point
// and finger and refer only to the ControlInput.
void onInput(UiScriptContext& ctx, std::function<void()> action) {
    if (ctx.queueInput) {
        ctx.queueInput(std::move(action));
    } else {
        action();
    }
}

// Press, a frame, release, a frame: the dispatcher sees a press and a release on two frames.
std::string pressAndRelease(UiScriptContext& ctx, glm::vec2 screen) {
    // Tested before the press, so the pointer isn't left down with no frame to release it.
    if (!ctx.runFrame) return "no frame runner";
    const glm::vec2 p = EventSystem::toInputCoordinates(screen);
    ControlInput& input = ctx.input;
    onInput(ctx, [&input, p] { input.scriptPointer(p.x, p.y, true); });
    ctx.runFrame();
    onInput(ctx, [&input, p] { input.scriptPointer(p.x, p.y, false); });
    ctx.runFrame();
    return {};
}

// The whole text has to be the number: "12" passes, while "12px", "+12" and an empty text fail.
// `out` can change even on failure, as with "12px", so use it only after true.
bool parseInt(const std::string& s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

std::string uiClickPoint(FrameHost& host, const std::string& name, glm::vec2& screen) {
    GameObject* o = host.find(name);
    if (!o) return "no active object '" + name + "'";
    auto* r = o->getComponent<UiRect>();
    // uiFingerCommand searches for this wording to decide on its world-object fallback; change
    // both together.
    if (!r) return "'" + name + "' is not a UI element";
    if (!r->canvas()) return "'" + name + "' is not on a canvas";
    screen = r->screenRect().center();
    return {};
}

std::string uiTapPoint(FrameHost& host, const std::string& name, glm::vec2& screen) {
    host.settle();  // poses an undrawn frame put off
    GameObject* o = host.find(name);
    if (!o) return "no active object '" + name + "'";
    // The main camera, or else the camera drawn on top (a first-person view, say).
    Camera* cam = Camera::main();
    if (!cam) {
        const auto cameras = Camera::allCameras(&host);
        if (!cameras.empty()) cam = cameras.back();
    }
    if (!cam) return "no camera";
    glm::vec3 centre = o->transform().position();
    auto renderers = o->getComponentsInChildren<MeshRenderer>();
    bool any = false;
    Bounds b;
    for (auto* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->mesh()) continue;
        // The first box replaces the default one instead of joining it, which keeps the default
        // out of the result: boxes 4..6 and 8..10 along x give 4..10, centre 7. With no usable
        // mesh the object's own position is used.
        if (!any) {
            b = r->worldBounds();
            any = true;
        } else {
            b.encapsulate(r->worldBounds());
        }
    }
    if (any) centre = b.center;
    const glm::vec3 s = cam->worldToScreenPoint(centre);
    // A point at or behind the camera plane has no pixel to press, so `screen` is left unwritten.
    if (s.z <= 0) return "'" + name + "' is behind the main camera";
    screen = {s.x, s.y};
    return {};
}

std::string uiClickCommand(UiScriptContext& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: click OBJECT";
    glm::vec2 p;
    if (auto err = uiClickPoint(ctx.host, args[0], p); !err.empty()) return err;
    return pressAndRelease(ctx, p);
}

std::string uiTapCommand(UiScriptContext& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: tap OBJECT";
    glm::vec2 p;
    if (auto err = uiTapPoint(ctx.host, args[0], p); !err.empty()) return err;
    return pressAndRelease(ctx, p);
}

std::string uiFingerCommand(UiScriptContext& ctx, const std::vector<std::string>& args) {
    const char* usage = "usage: finger down|move|up N X Y | finger down|move|up N OBJECT";
    if (args.size() != 3 && args.size() != 4) return usage;
    TouchPhase phase;
    if (args[0] == "down") {
        phase = TouchPhase::Began;
    } else if (args[0] == "move") {
        phase = TouchPhase::Moved;
    } else if (args[0] == "up") {
        phase = TouchPhase::Ended;
    } else {
        return usage;
    }
    int finger = 0;
    if (!parseInt(args[1], finger) || finger < 0 || finger >= ControlInput::kScriptedFingers)
        return "finger: N is a whole number from 0 to " +
               std::to_string(ControlInput::kScriptedFingers - 1);
    glm::vec2 p{0.0f};
    // Four words mean a pixel, as in `down 0 640 360`, taken in input coordinates as they stand;
    // three mean an object, whose screen point has to be converted.
    if (args.size() == 4) {
        const auto x = parseNumber(args[2]);
        const auto y = parseNumber(args[3]);
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return usage;
        p = {static_cast<float>(*x), static_cast<float>(*y)};
    } else {
        // A UI element where there is one of that name, else a world object.
        glm::vec2 screen;
        std::string err = uiClickPoint(ctx.host, args[2], screen);
        if (!err.empty() && err.find("not a UI element") != std::string::npos)
            err = uiTapPoint(ctx.host, args[2], screen);
        if (!err.empty()) return err;
        p = EventSystem::toInputCoordinates(screen);
    }
    ControlInput& input = ctx.input;
    // No frame is run, so several fingers can be changed before the next one.
    onInput(ctx, [&input, finger, phase, p] { input.scriptFinger(finger, phase, p.x, p.y); });
    return {};
}

std::string uiWindowCommand(UiScriptContext& ctx, const std::vector<std::string>& args) {
    int w = 0, h = 0;
    if (args.size() != 2 || !parseInt(args[0], w) || !parseInt(args[1], h))
        return "usage: window WIDTH HEIGHT";
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return "window size out of range 1..16384";
    if (ctx.window && ctx.window->isOpen()) {
        ctx.window->setSize(w, h);
    } else {
        // With no open window, layout and input each have to be given the new size.
        Screen::setSize(w, h);
        ctx.input.setWindowSize(w, h);
    }
    return {};
}

std::string uiScreenshotCommand(UiScriptContext& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: screenshot FILE";
    if (!ctx.window || !ctx.window->isOpen())
        return "screenshot needs a GL context: run windowed or with --offscreen";
    if (!ctx.window->saveScreenshot(args[0])) return "cannot write " + args[0];
    return {};
}

std::string uiFocusCommand(UiScriptContext& /*ctx*/, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained"))
        return "usage: focus lost|gained";
    // The test above leaves two words, so anything but "gained" is "lost" here.
    ApplicationFocus::set(args[0] == "gained");
    return {};
}

}  // namespace eng
