// The four input modules of the event system.
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/input/GamepadSet.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/TouchInputModule.h"

namespace eng {

// Passes the mouse position, converted to the event system's coordinates, with this frame's
// primary-button edges.
void PointerInputModule::process(EventSystem& events, ControlInput& input) {
    // A pointer that has never been anywhere hovers and presses nothing (a headless run, or a
    // window the mouse has not entered yet).
    if (!input.pointerSeen()) return;
    const glm::vec2 p = EventSystem::fromInputCoordinates(input.pointerPosition());
    events.processPointer(EventSystem::kMousePointer, p, input.pointerDown(0), input.pointerUp(0));
}

// Reports touches under their own ids, so that fingers are tracked apart. It first looks for an
// active PointerInputModule on the same object, because a touch that also drives the pointer would
// otherwise be reported twice.
void TouchInputModule::process(EventSystem& events, ControlInput& input) {
    if (input.touches().empty()) return;
    bool pointerRunning = false;
    for (const auto& c : gameObject().components()) {
        if (c->isDestroyed()) continue;
        if (auto* m = componentCast<PointerInputModule>(c.get()))
            pointerRunning = pointerRunning || m->isActiveAndEnabled();
    }
    for (const Touch& t : input.touches()) {
        // The pointer's own touch (the mouse's, or the finger driving the pointer) is the
        // pointer module's already.
        if (pointerRunning && t.pointer) continue;
        const glm::vec2 p = EventSystem::fromInputCoordinates(t.position);
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended;
        events.processPointer(t.id, p, began, ended);
        // Must follow processPointer: the up edge is delivered under this id before the id is let
        // go.
        if (ended) events.releasePointer(t.id);
    }
}

// Takes fresh presses from keys and d-pad first, then the stick, then repeats for a direction
// still held; submit and cancel are checked afterwards, whatever the directions did.
void NavigationInputModule::process(EventSystem& events, ControlInput& input) {
    const float dt = static_cast<float>(host().clock().unscaledDelta);
    // Edges of keys and d-pad first.
    struct Dir {
        Key key;
        int pad;
        MoveDirection dir;
    };
    static constexpr Dir kDirs[] = {{Key::Left, kPadDpadLeft, MoveDirection::Left},
                                    {Key::Right, kPadDpadRight, MoveDirection::Right},
                                    {Key::Up, kPadDpadUp, MoveDirection::Up},
                                    {Key::Down, kPadDpadDown, MoveDirection::Down}};
    // 0 to 3 index kDirs, -1 means no direction is held, and -2 means a move was already sent this
    // frame.
    int held = -1;
    for (int i = 0; i < 4; ++i) {
        const Dir& d = kDirs[i];
        if (input.keyDown(d.key) || input.gamepadButtonDown(d.pad)) {
            events.navigate(d.dir);
            heldDirection_ = i;
            heldTime_ = 0.0f;
            nextRepeat_ = repeatDelay;
            held = -2;  // an edge this frame: no repeat
            break;
        }
        if (held == -1 && (input.key(d.key) || input.gamepadButton(d.pad))) held = i;
    }
    if (held == -1) {
        const float x = input.gamepadAxis("LeftX");
        const float y = input.gamepadAxis("LeftY");  // SDL: positive is down
        if (x <= -stickThreshold)
            held = 0;
        else if (x >= stickThreshold)
            held = 1;
        else if (y <= -stickThreshold)
            held = 2;
        else if (y >= stickThreshold)
            held = 3;
        // The stick gives no edge of its own, so a change of direction counts as one. Back at the
        // centre, heldDirection_ returns to -1, which lets the same push count again.
        if (held >= 0 && held != heldDirection_) {
            events.navigate(kDirs[held].dir);
            heldDirection_ = held;
            heldTime_ = 0.0f;
            nextRepeat_ = repeatDelay;
            held = -2;
        }
    }
    if (held >= 0 && held == heldDirection_) {
        heldTime_ += dt;
        // With a delay of 0.5 and a rate of 0.12, repeats fall due at 0.5, 0.62 and 0.74 seconds,
        // at most one a frame.
        if (heldTime_ >= nextRepeat_) {
            events.navigate(kDirs[held].dir);
            nextRepeat_ += repeatRate;
        }
    } else if (held == -1) {
        heldDirection_ = -1;
    }

    if (input.keyDown(Key::Return) || input.keyDown(Key::KeypadEnter) ||
        input.keyDown(Key::Space) || input.gamepadButtonDown(kPadSouth)) {
        // With nothing selected, a Down move goes first to give submit a widget to act on.
        if (!events.selected()) events.navigate(MoveDirection::Down);
        events.submit();
    }
    if (input.keyDown(Key::Escape) || input.gamepadButtonDown(kPadEast)) {
        host().guarded(events, "onCancel", [&] { events.onCancel.invoke(); });
    }
}

// Clicks what lies at the centre of the camera's view, on a confirm press or once the gaze has
// rested there for dwellTime. dwell_ and fired_ belong to the current target and start over when
// it changes, also when it changes to nothing.
void GazeInputModule::process(EventSystem& events, ControlInput& input) {
    Camera* cam = camera.get();
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main();
    if (!cam) return;
    const glm::vec2 centre = cam->pixelRect().center();
    Selectable* under = events.widgetAt(centre);
    if (under && !under->isInteractable()) under = nullptr;
    if (under != target_.get()) {
        target_.reset(under);
        dwell_ = 0.0f;
        fired_ = false;
    }
    events.processPointer(EventSystem::kGazePointer, centre, false, false);
    if (!under) return;
    const bool confirm = (confirmKey != Key::Unknown && input.keyDown(confirmKey)) ||
                         (confirmButton >= 0 && input.gamepadButtonDown(confirmButton));
    if (!fired_) dwell_ += static_cast<float>(host().clock().unscaledDelta);
    // After a click, fired_ blocks further dwell clicks until the target changes, while confirm
    // still works; a dwellTime of 0 leaves confirm alone.
    if (confirm || (!fired_ && dwellTime > 0 && dwell_ >= dwellTime)) {
        fired_ = true;
        dwell_ = dwellTime;
        // Down and up at the same point in one frame make a complete click.
        events.processPointer(EventSystem::kGazePointer, centre, true, false);
        events.processPointer(EventSystem::kGazePointer, centre, false, true);
    }
}

}  // namespace eng
