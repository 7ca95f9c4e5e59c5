/*
 * Adds up frame time and, once the interval is reached, looks for a gamepad and writes the result
 * to the label and the log. The device list decides what the label says; the joystick names affect
 * only the log.
 */
#include "game/vr/GamepadConnectivity.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"

#include <algorithm>

namespace game {

void GamepadConnectivity::bind(eng::Binder<GamepadConnectivity>& b) {
    b.method("CheckGamepadConnection2", &GamepadConnectivity::CheckGamepadConnection2);
    b.value("checkInterval", &GamepadConnectivity::checkInterval);
    b.value("timer", &GamepadConnectivity::timer);
    b.getter("status", [](const GamepadConnectivity& g) {
        auto* label = g.gamepadStatusText.get();
        return label ? label->text : std::string();
    });
}

void GamepadConnectivity::update() {
    timer += host().deltaTime();
    if (timer >= checkInterval) {
        CheckGamepadConnection2();
        // Starts again from zero and drops the excess: at 0.98 a frame of 0.05 gives 1.03 and runs
        // a check, and the next interval starts from 0, not 0.03.
        timer = 0.0f;
    }
}

void GamepadConnectivity::CheckGamepadConnection2() {
    auto log = eng::logger("input");
    auto* input = eng::current<eng::ControlInput>();
    std::vector<std::string> names;
    std::vector<eng::InputDevice> devices;
    // Without an input system both lists stay empty, so the check ends as disconnected.
    if (input) {
        names = input->joystickNames();
        devices = input->devices();
    }
    const auto named =
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
    if (named == 0) log->info("Gamepad disconnected");

    const bool found = std::any_of(devices.begin(), devices.end(), [](const eng::InputDevice& d) {
        return d.kind == eng::DeviceKind::Gamepad;
    });
    auto* label = gamepadStatusText.get();
    if (found) {
        log->info("Gamepad connected");
        if (label) label->text = kConnectedText;
    } else {
        log->info("Gamepad disconnected");
        if (label) label->text = kDisconnectedText;
    }
    if (!label) log->error("gamepad label: the scene gives no status label");
}

}  // namespace game
