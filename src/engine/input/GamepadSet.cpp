/*
 * Keeps one record of buttons and axes per pad and answers queries from all of them merged.
 * Buttons are merged on demand by combined(). setButton() and remove() take that union before
 * their change, and noteEdges() compares it with the union afterwards, so edges describe the
 * merged pad and not a single one. Edges pile up until beginFrame() clears them, so it has to run
 * before a frame's changes are applied. Axes have no edges and are simply read at query time.
 */
#include "engine/input/GamepadSet.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/input/InputLog.h"

namespace eng {

namespace {

struct AxisName {
    std::string_view name;
    PadAxis axis;
};

constexpr AxisName kAxisNames[] = {
    {"LeftX", PadAxis::LeftX},
    {"LeftY", PadAxis::LeftY},
    {"RightX", PadAxis::RightX},
    {"RightY", PadAxis::RightY},
    {"TriggerLeft", PadAxis::TriggerLeft},
    {"TriggerRight", PadAxis::TriggerRight},
};

}  // namespace

GamepadSet::~GamepadSet() {
    clear();
}

// A plain cast would not do, because SDL orders its buttons differently: its back button is 4 but
// kPadBack is 6.
int GamepadSet::buttonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return kPadSouth;
        case SDL_CONTROLLER_BUTTON_B:
            return kPadEast;
        case SDL_CONTROLLER_BUTTON_X:
            return kPadWest;
        case SDL_CONTROLLER_BUTTON_Y:
            return kPadNorth;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return kPadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kPadRightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kPadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return kPadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return kPadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return kPadRightStick;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return kPadGuide;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kPadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kPadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kPadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kPadDpadRight;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return 19;
        case SDL_CONTROLLER_BUTTON_TOUCHPAD:
            return 20;
        // setButton() drops negative numbers, so this result can be passed to it unchecked.
        default:
            return -1;
    }
}

// Names must match exactly, including case; on failure `out` is left untouched.
bool GamepadSet::axisFromName(std::string_view name, PadAxis& out) {
    for (const auto& entry : kAxisNames) {
        if (entry.name == name) {
            out = entry.axis;
            return true;
        }
    }
    return false;
}

// Only the edges are reset. Held buttons live in the pads and carry over to the next frame.
void GamepadSet::beginFrame() {
    downEdges_.reset();
    upEdges_.reset();
}

// Takes over the handle, which is later closed by remove() or clear(). A new pad starts with
// nothing pressed, so adding one makes no edges.
void GamepadSet::add(PadId id, std::string name, SDL_GameController* handle) {
    // SDL can announce a pad twice (once at start-up, once as an event); keep the first.
    if (has(id)) {
        // Opening an open controller only raised its count: give that back.
        if (handle != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            SDL_GameControllerClose(handle);
        }
        return;
    }
    if (name.empty()) name = "Unnamed Gamepad";
    inputLog().info("gamepad connected: '{}' (id {})", name, id);
    Pad pad;
    pad.id = id;
    pad.name = std::move(name);
    pad.handle = handle;
    pads_.push_back(std::move(pad));
}

void GamepadSet::remove(PadId id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Must be taken while the pad is still listed. If two pads hold button 0 and one is removed,
    // the union keeps bit 0 and no release is noted.
    const auto before = combined();
    inputLog().info("gamepad disconnected: '{}' (id {})", it->name, id);
    close(*it);
    pads_.erase(it);
    noteEdges(before);
}

void GamepadSet::clear() {
    for (auto& pad : pads_)
        close(pad);
    pads_.clear();
}

bool GamepadSet::has(PadId id) const {
    return std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
}

void GamepadSet::setButton(PadId id, int button, bool down) {
    Pad* pad = find(id);
    if (pad == nullptr || button < 0 || button >= kPadButtonCount) return;
    // A second pad pressing a button that another already holds leaves the union unchanged, so no
    // edge appears.
    const auto before = combined();
    pad->buttons.set(button, down);
    noteEdges(before);
}

void GamepadSet::setAxis(PadId id, PadAxis axis, float value) {
    Pad* pad = find(id);
    // NaN would pass through std::clamp unchanged; a non-finite reading is dropped and the
    // previous value stays.
    if (pad == nullptr || !std::isfinite(value)) return;
    const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    // A trigger at -0.2 is stored as 0, a stick at -1.2 as -1.
    pad->axes[static_cast<int>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

bool GamepadSet::held(int button) const {
    assert(button >= 0 && button < kPadButtonCount);
    // Still needed where NDEBUG removes the assert, since bitset::test throws for an index out of
    // range.
    if (button < 0 || button >= kPadButtonCount) return false;
    return combined().test(button);
}

bool GamepadSet::down(int button) const {
    assert(button >= 0 && button < kPadButtonCount);
    return button >= 0 && button < kPadButtonCount && downEdges_.test(button);
}

bool GamepadSet::up(int button) const {
    assert(button >= 0 && button < kPadButtonCount);
    return button >= 0 && button < kPadButtonCount && upEdges_.test(button);
}

float GamepadSet::axis(PadAxis axis) const {
    float best = 0.0f;
    for (const auto& pad : pads_) {
        const float v = pad.axes[static_cast<int>(axis)];
        // Compares magnitude but keeps the sign: -0.8 beats 0.5. On a tie the pad connected first
        // wins.
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

std::vector<std::string> GamepadSet::names() const {
    std::vector<std::string> out;
    out.reserve(pads_.size());
    for (const auto& pad : pads_)
        out.push_back(pad.name);
    return out;
}

// The pointer goes into pads_, so it is valid only until a pad is added or removed.
GamepadSet::Pad* GamepadSet::find(PadId id) {
    for (auto& pad : pads_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

std::bitset<kPadButtonCount> GamepadSet::combined() const {
    std::bitset<kPadButtonCount> all;
    for (const auto& pad : pads_)
        all |= pad.buttons;
    return all;
}

// Edges are OR-ed in, so a press and release within one frame leave both bits set although the
// button is no longer held.
void GamepadSet::noteEdges(const std::bitset<kPadButtonCount>& before) {
    const auto after = combined();
    downEdges_ |= after & ~before;
    upEdges_ |= before & ~after;
}

void GamepadSet::close(Pad& pad) {
    // After SDL_Quit the handle is already freed; closing it again would be a double free.
    if (pad.handle != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_GameControllerClose(pad.handle);
    }
    // Makes a repeated close of the same pad do nothing.
    pad.handle = nullptr;
}

}  // namespace eng
