#pragma once
// Script commands for the UI and the window, as plain functions the script runner registers:
//   click OBJECT    press and release the pointer at the centre of a UI element's screen rect
//   tap OBJECT      the same at a world object's renderer-bounds centre, as the main camera sees it
//   finger down|move|up N X Y|OBJECT  finger N of a touch screen, at a pixel or on an object (a
//                   UI element's centre, else a world object's as tap aims), held until lifted
//   window W H      resize the window (headless: the layout size)
//   screenshot FILE write the last frame as PNG (needs a window or --offscreen)
//   focus lost|gained  the window loses or regains the player's focus, as the window reports it
// Each returns an empty string on success, else the error to report for the script line.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class FrameHost;
class ControlInput;
class GameWindow;

// What the commands need from the app.
struct UiScriptContext {
    FrameHost& host;
    ControlInput& input;
    GameWindow* window = nullptr;  // null in headless runs
    // Runs `action` on the input once the next frame has begun (App::queueInput); null: now.
    std::function<void(std::function<void()>)> queueInput;
    // Runs one whole frame (App::frame with the script's delta).
    std::function<void()> runFrame;
};

// `click OBJECT`: press at the element's centre, one frame, release, one frame.
std::string uiClickCommand(UiScriptContext& ctx, const std::vector<std::string>& args);
// `tap OBJECT`: as click, at the world object's projected bounds centre.
std::string uiTapCommand(UiScriptContext& ctx, const std::vector<std::string>& args);
// `finger down|move|up N X Y` or `finger down|move|up N OBJECT`: one finger of several.
std::string uiFingerCommand(UiScriptContext& ctx, const std::vector<std::string>& args);
// `window W H`: resizes the window, or the headless layout size.
std::string uiWindowCommand(UiScriptContext& ctx, const std::vector<std::string>& args);
// `screenshot FILE`: writes a PNG of the last frame.
std::string uiScreenshotCommand(UiScriptContext& ctx, const std::vector<std::string>& args);
// `focus lost|gained`: reports a focus change as the window would.
std::string uiFocusCommand(UiScriptContext& ctx, const std::vector<std::string>& args);

// The window pixel (origin bottom-left) `click` aims at for a UI object, or an error.
std::string uiClickPoint(FrameHost& host, const std::string& name, glm::vec2& screen);
// The window pixel (origin bottom-left) `tap` aims at for a world object, or an error.
std::string uiTapPoint(FrameHost& host, const std::string& name, glm::vec2& screen);

}  // namespace eng
