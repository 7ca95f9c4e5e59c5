/*
 * Gathers keys, pointer, touches, gamepads, sensors and script commands into one input state that
 * the game reads once a frame. SDL events, script calls and apply() meet in the same few
 * functions, such as keyChanged() and touchChanged(), which record an InputOp and then update the
 * state. beginFrame() must run before a frame's events: it clears the down and up edges and arms
 * one easing step. That step runs at the first read of an eased value, through settle(), so that
 * it sees the events that came before. A claim hides input from the normal readers while the state
 * underneath keeps following the devices.
 */
#include "engine/input/ControlInput.h"

#include "engine/math/Math.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/input/InputLog.h"
#include "engine/input/SdlKeys.h"

namespace eng {

namespace {

// The mouse's touch source; SDL's finger sources never use this touch device id.
constexpr TouchList::Source kMouseSource{INT64_MIN, 0};
// The script's touch screen; no SDL device has this id either.
constexpr std::int64_t kScriptedTouchDevice = INT64_MIN + 1;

// These index virtualBuiltin_, touchBuiltin_ and eased_.keyAxes, and step() loops over 0 and 1, so
// the two values must stay as they are.
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

// Keeps the bigger of two readings, so that the source pushed furthest wins.
void keepStrongest(float& best, float candidate) {
    // On a tie the reading already kept stays: +1 followed by -1 gives +1, so the order of the
    // calls in combinedAxis() matters.
    if (std::abs(candidate) > std::abs(best)) best = candidate;
}

// The part outside the dead zone is stretched back to 0..1, so the value does not jump at the
// zone's edge. With a zone of 0.2, a push of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5. The cap at 1
// also takes in SDL's lowest reading, -32768 / 32767, which is slightly past -1.
float applyDeadZone(float v) {
    const float a = std::abs(v);
    if (a < ControlInput::kStickDeadZone) return 0.0f;
    const float scaled =
        std::min(1.0f, (a - ControlInput::kStickDeadZone) / (1.0f - ControlInput::kStickDeadZone));
    return v < 0.0f ? -scaled : scaled;
}

// Gives -1 for other names, which the callers then look up in the maps of named axes.
int builtinAxis(std::string_view name) {
    if (name == "Horizontal") return kHorizontal;
    if (name == "Vertical") return kVertical;
    return -1;
}

// SDL's buttons are 1 left, 2 middle, 3 right, 4 and 5 side; ours put right before middle.
int pointerButtonFromSdl(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        // handleSdlEvent() drops the event on -1, since the number is used as an index into the
        // button sets.
        default:
            return -1;
    }
}

void turnHead(HeadPose& head, float yawDegrees, float pitchDegrees) {
    // A pose the script set stays exactly as set until something turns the head.
    if (yawDegrees == 0.0f && pitchDegrees == 0.0f) return;
    // Yaw wraps into -180..180 while pitch stops at straight up and down. From 170, a turn of 20
    // gives fmod(370, 360) = 10 and so -170. fmod keeps the sign of its input, so -170 turned by
    // -20 gives -10, which needs the added 360 to come out as 170.
    head.yaw = std::fmod(head.yaw + yawDegrees + 180.0f, 360.0f);
    if (head.yaw < 0.0f) head.yaw += 360.0f;
    head.yaw -= 180.0f;
    head.pitch = std::clamp(head.pitch + pitchDegrees, -90.0f, 90.0f);
}

// Sensor axes are fixed to the device; the game wants them fixed to the screen as shown.
glm::vec3 deviceToScreen(glm::vec3 v, SDL_DisplayOrientation orientation) {
    // Each case is a turn about z, the axis that points out of the screen, so z keeps its value.
    // Portrait and an unknown orientation leave the vector unturned.
    switch (orientation) {
        case SDL_ORIENTATION_LANDSCAPE:
            return {-v.y, v.x, v.z};  // turned left
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            return {v.y, -v.x, v.z};  // turned right
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return {-v.x, -v.y, v.z};
        default:
            return v;
    }
}

// A screen turned this many degrees counter-clockwise from the device's natural orientation.
SDL_DisplayOrientation orientationFromAngle(int degrees) {
    // Matches exact quarter turns; another angle, such as 0 or -90, counts as portrait.
    switch (degrees) {
        case 90:
            return SDL_ORIENTATION_LANDSCAPE;
        case 180:
            return SDL_ORIENTATION_PORTRAIT_FLIPPED;
        case 270:
            return SDL_ORIENTATION_LANDSCAPE_FLIPPED;
        default:
            return SDL_ORIENTATION_PORTRAIT;
    }
}

SDL_DisplayOrientation currentOrientation() {
    // The orientation belongs to SDL's video part. Without it the answer is unknown, which
    // deviceToScreen() treats as not turned.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return SDL_ORIENTATION_UNKNOWN;
    return SDL_GetDisplayOrientation(0);
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

ControlInput::ControlInput() = default;

// This may run after SDL_Quit; closeSensors() checks for that before it touches a sensor.
ControlInput::~ControlInput() {
    closeDevices();
}

// --- frame -----------------------------------------------------------------------------------

void ControlInput::beginFrame(double realDt) {
    assert(std::isfinite(realDt) && realDt >= 0.0);
    // This has to come before pendingDt_ is replaced below, or the easing would lose that frame's
    // time. It also has to see the keys as last frame left them.
    settle();  // last frame's step, when nobody read an eased value after its events
    // Down and up edges last one frame, while keysHeld_ and pointerHeld_ carry on. The claimed-up
    // sets go at the same time, because they mask the up edges of the same frame.
    keysDown_.clear();
    keysUp_.clear();
    pointerDown_.reset();
    pointerUp_.reset();
    touches_.beginFrame();
    pads_.beginFrame();
    keysClaimedUp_.clear();
    pointerClaimedUp_.reset();
    padClaimedUp_.reset();
    // A claimed touch is unseen until it is gone from the list (its end included).
    std::erase_if(touchesClaimed_, [this](int id) {
        const auto& all = touches_.touches();
        return std::none_of(all.begin(), all.end(), [id](const Touch& t) { return t.id == id; });
    });
    // Both the touch list and the claimed ids may just have changed, so touches() must filter
    // again.
    touchesSeenStale_ = true;
    // SDL's sensor part may start later than this object, so the check is repeated until it is
    // running. openSensors() then sets the flag, and the scan is not repeated each frame.
    if (!sensorsScanned_ && SDL_WasInit(SDL_INIT_SENSOR) != 0) openSensors();
    // Where asserts are compiled out, a bad time counts as 0, so that a NaN cannot spread into the
    // eased values and stay there.
    pendingDt_ = std::isfinite(realDt) && realDt > 0.0 ? static_cast<float>(realDt) : 0.0f;
    // Only armed here: the frame's events have yet to arrive, and the step should ease toward the
    // keys they leave held.
    stepPending_ = true;
}

// Call this after beginFrame(), which would otherwise wipe the edges the event makes. Event types
// without a case are ignored.
void ControlInput::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (!quitRequested_) inputLog().info("quit requested");
            quitRequested_ = true;
            break;
        case SDL_KEYDOWN:
            // keyChanged() would ignore a repeated down as well, but only after recording it, so
            // repeats are kept out here.
            if (event.key.repeat == 0) keyChanged(keyFromSdl(event.key.keysym.sym), true);
            break;
        case SDL_KEYUP:
            keyChanged(keyFromSdl(event.key.keysym.sym), false);
            break;
        case SDL_MOUSEMOTION: {
            // Mouse events that SDL makes from a finger are the finger again: the finger's own
            // events already drive the pointer and make the touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The size is learnt first, so that a WindowSize op is recorded ahead of the move that
            // may need it.
            learnWindowSize(event.motion.windowID);
            pointerMoved(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)},
                true);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            learnWindowSize(event.button.windowID);
            const int button = pointerButtonFromSdl(event.button.button);
            if (button < 0) break;
            // A click can arrive without a motion event before it, so the pointer is put in place
            // first and the touch begins where the click was. The motion is zero to keep the click
            // from turning the head.
            pointerMoved({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                         {0.0f, 0.0f}, true);
            pointerButton(button, event.type == SDL_MOUSEBUTTONDOWN, true);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes from the mouse would double the mouse's own touch.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            learnWindowSize(event.tfinger.windowID);
            if ((windowWidth_ <= 0 || windowHeight_ <= 0) && !warnedNoWindowSize_) {
                inputLog().warn("finger event before the window size is known");
                warnedNoWindowSize_ = true;
            }
            // SDL gives finger positions as fractions of the window; scaling puts them in the
            // units of the mouse. At a width of 800, 0.5 becomes 400. While the size is unknown,
            // the factor 1 leaves the fraction as it is.
            const glm::vec2 pos{event.tfinger.x * static_cast<float>(std::max(windowWidth_, 1)),
                                event.tfinger.y * static_cast<float>(std::max(windowHeight_, 1))};
            // The touch device is part of the identity, because two devices may use the same
            // finger number.
            const TouchList::Source source{event.tfinger.touchId, event.tfinger.fingerId};
            touchChanged(event.type == SDL_FINGERDOWN     ? InputOp::Kind::TouchPress
                         : event.type == SDL_FINGERMOTION ? InputOp::Kind::TouchMove
                                                          : InputOp::Kind::TouchRelease,
                         source, pos);
            break;
        }
        case SDL_JOYDEVICEADDED:
            // A known gamepad also raises SDL_CONTROLLERDEVICEADDED, which opens it, so there is
            // nothing to do for it here.
            if (SDL_IsGameController(event.jdevice.which) == SDL_FALSE) {
                const char* name = SDL_JoystickNameForIndex(event.jdevice.which);
                inputLog().info("joystick '{}' is not a known gamepad; ignored",
                                name != nullptr ? name : "");
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In the added event `which` is a device index; in the removed, button and axis events
            // it is the instance id. The two must not be mixed: padAdded() turns the index into
            // the id that pads_ uses.
            padAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int n = GamepadSet::buttonFromSdl(event.cbutton.button);
            if (n >= 0) padButton(event.cbutton.which, n, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // SDL may number more axes than are kept here. The cast below relies on PadAxis having
            // the same order as SDL's axes.
            if (event.caxis.axis < kPadAxisCount) {
                padAxis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis),
                        static_cast<float>(event.caxis.value) / 32767.0f);
            }
            break;
        default:
            break;
    }
}

void ControlInput::setWindowSize(int width, int height) {
    assert(width >= 0 && height >= 0);
    // Where asserts are compiled out, a negative size counts as 0, which the readers take as
    // unknown.
    windowSizeChanged(std::max(width, 0), std::max(height, 0));
}

void ControlInput::windowSizeChanged(int width, int height) {
    // learnWindowSize() asks on each mouse and finger event it serves, so without this test the
    // record would fill with equal sizes.
    if (width == windowWidth_ && height == windowHeight_) return;
    windowWidth_ = width;
    windowHeight_ = height;
    // The op has no fields of its own for a size: the width travels in `code` and the height in
    // `button`, and apply() reads them back the same way.
    InputOp op{.kind = InputOp::Kind::WindowSize, .code = width, .button = height};
    record(op);
}

void ControlInput::touchChanged(InputOp::Kind kind, TouchList::Source source, glm::vec2 position) {
    InputOp op{.kind = kind, .source = source.first, .finger = source.second};
    op.x = position.x;
    op.y = position.y;
    record(op);
    // A finger already down that goes down again ends first, and gives the pointer back.
    if (kind == InputOp::Kind::TouchPress && pointerFinger_ == source)
        fingerDrivesPointer(InputOp::Kind::TouchRelease, source, position);
    // The pointer goes to one finger at a time, and not while button 0 is already held. If A
    // presses and then B, A drives the pointer and B is just a touch. When A lifts, B does not
    // inherit the pointer; the next finger to press takes it.
    const bool takesPointer =
        kind == InputOp::Kind::TouchPress && !pointerFinger_ && !pointerHeld_.test(0);
    if (kind == InputOp::Kind::TouchPress) {
        touches_.press(source, position, takesPointer);
    } else if (kind == InputOp::Kind::TouchMove) {
        touches_.move(source, position);
    } else {
        touches_.release(source, position);
    }
    touchesSeenStale_ = true;
    // Set before the test below, so that the press that takes the pointer also moves it and
    // presses button 0. On a release the test still matches, and fingerDrivesPointer() clears the
    // finger afterwards.
    if (takesPointer) pointerFinger_ = source;
    if (pointerFinger_ == source) fingerDrivesPointer(kind, source, position);
}

void ControlInput::fingerDrivesPointer(InputOp::Kind kind, TouchList::Source source,
                                       glm::vec2 position) {
    // The finger's touch is already in the list: the pointer follows it without a touch of
    // its own, and nothing more is recorded, since the finger's change is.
    movePointer(position, position - pointer_, false);
    if (kind == InputOp::Kind::TouchPress) pressPointer(0, true, false);
    if (kind == InputOp::Kind::TouchRelease) {
        pressPointer(0, false, false);
        // By now button 0 is up as well, so when touchChanged() ends a finger that went down
        // twice, its takesPointer test succeeds and the finger gets the pointer anew.
        if (pointerFinger_ == source) pointerFinger_.reset();
    }
}

void ControlInput::scriptFinger(int finger, TouchPhase phase, float x, float y) {
    if (finger < 0 || finger >= kScriptedFingers || !finite(x) || !finite(y)) {
        inputLog().warn("script finger {} at ({}, {}) is out of range; ignored", finger, x, y);
        return;
    }
    // A phase other than Began or Ended counts as a move.
    const InputOp::Kind kind = phase == TouchPhase::Began   ? InputOp::Kind::TouchPress
                               : phase == TouchPhase::Ended ? InputOp::Kind::TouchRelease
                                                            : InputOp::Kind::TouchMove;
    // The script's own device id keeps its finger numbers apart from SDL's. The position is used
    // as given, not scaled by the window size like SDL's fractions.
    touchChanged(kind, {kScriptedTouchDevice, finger}, {x, y});
}

void ControlInput::apply(const InputOp& op) {
    using K = InputOp::Kind;
    // Ops go back through the functions that record them, so the edges, the claims and the
    // finger's hold on the pointer are worked out again rather than stored. Button and axis
    // numbers are checked first because they become indexes. The Axis, Accel and Head cases need
    // no test here, since the functions they call refuse non-finite values themselves.
    switch (op.kind) {
        case K::Key:
            keyChanged(static_cast<Key>(op.code), op.down);
            break;
        case K::PointerMove:
            // x and y are the new position, z and w the motion that led to it, as pointerMoved()
            // packs them.
            if (finite(op.x) && finite(op.y) && finite(op.z) && finite(op.w))
                pointerMoved({op.x, op.y}, {op.z, op.w}, op.touch);
            break;
        case K::PointerButton:
            if (op.button >= 0 && op.button < kPointerButtonCount)
                pointerButton(op.button, op.down, op.touch);
            break;
        case K::TouchPress:
        case K::TouchMove:
        case K::TouchRelease:
            if (finite(op.x) && finite(op.y))
                touchChanged(op.kind, {op.source, op.finger}, {op.x, op.y});
            break;
        case K::Axis:
            setVirtualAxis(op.name, op.x);
            break;
        case K::PadAdd:
            // A pad added from an op has no SDL controller behind it, hence the null handle; its
            // state comes from later ops.
            addPad(static_cast<PadId>(op.code), op.name, nullptr);
            break;
        case K::PadRemove:
            removePad(static_cast<PadId>(op.code));
            break;
        case K::PadButton:
            if (op.button >= 0 && op.button < kPadButtonCount)
                padButton(static_cast<PadId>(op.code), op.button, op.down);
            break;
        case K::PadAxis:
            if (op.button >= 0 && op.button < kPadAxisCount && finite(op.x))
                padAxis(static_cast<PadId>(op.code), static_cast<PadAxis>(op.button), op.x);
            break;
        case K::Accel:
            scriptAccel(op.x, op.y, op.z);
            break;
        case K::Head:
            scriptHead(op.x, op.y);
            break;
        case K::WindowSize:
            // Limits each side to 1,048,576, so that an absurd size in an op does not become the
            // window size.
            if (op.code >= 0 && op.button >= 0 && op.code <= 1 << 20 && op.button <= 1 << 20)
                windowSizeChanged(static_cast<int>(op.code), op.button);
            break;
    }
}

void ControlInput::closeDevices() {
    pads_.clear();
    closeSensors();
}

// --- a screen that claims the input ----------------------------------------------------------

void ControlInput::setClaimed(bool claimed) {
    // The claim works where input is read, not where it arrives: events keep updating the held
    // sets, so these are right when the claim ends.
    claimed_ = claimed;
    touchesSeenStale_ = true;
    if (!claimed) return;
    // Everything held now belongs to the claiming screen until it is let go.
    keysClaimed_.insert(keysHeld_.begin(), keysHeld_.end());
    // Added to the set rather than assigned, since a button from an earlier claim may still be
    // waiting for its release.
    pointerClaimed_ |= pointerHeld_;
    for (int n = 0; n < kPadButtonCount; ++n) {
        if (pads_.held(n)) padClaimed_.set(n);
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        // An axis outside the dead zone counts as held. A stick pushed right when the claim starts
        // therefore reads 0 after the claim ends too, until it has come back to the middle.
        if (std::abs(pads_.axis(static_cast<PadAxis>(a))) >= kStickDeadZone) padAxesClaimed_.set(a);
    }
    for (const Touch& t : touches_.touches()) {
        // Claiming may happen again while a touch from the last claim is still down, so an id
        // already listed is not added twice.
        if (std::find(touchesClaimed_.begin(), touchesClaimed_.end(), t.id) ==
            touchesClaimed_.end())
            touchesClaimed_.push_back(t.id);
    }
}

void ControlInput::letGoClaimedPads() {
    // A claimed button that is no longer held moves to padClaimedUp_, which hides its release for
    // the rest of the frame. held() takes no pad id, so the claim depends on the pads as a whole
    // and not on the one that sent the event.
    for (int n = 0; n < kPadButtonCount; ++n) {
        if (padClaimed_.test(n) && !pads_.held(n)) {
            padClaimed_.reset(n);
            padClaimedUp_.set(n);
        }
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        if (std::abs(pads_.axis(static_cast<PadAxis>(a))) < kStickDeadZone)
            padAxesClaimed_.reset(a);
    }
}

float ControlInput::padAxisSeen(PadAxis axis) const {
    // Used for the axes that the game reads. step() asks pads_ directly, so the right stick turns
    // the head during a claim as well.
    if (claimed_ || padAxesClaimed_.test(static_cast<int>(axis))) return 0.0f;
    return pads_.axis(axis);
}

bool ControlInput::Unclaimed::pointerDown(int button) const {
    // For the screen that holds the claim: the edge is read without looking at claimed_. A button
    // number out of range is simply not down.
    return button >= 0 && button < kPointerButtonCount && in_.pointerDown_.test(button);
}

bool ControlInput::Unclaimed::pointerUp(int button) const {
    return button >= 0 && button < kPointerButtonCount && in_.pointerUp_.test(button);
}

// --- keys ------------------------------------------------------------------------------------

bool ControlInput::anyKeyDown() const {
    // Pointer buttons and gamepad buttons count as keys here.
    return !claimed_ && (!keysDown_.empty() || pointerDown_.any() || pads_.anyDown());
}

void ControlInput::scriptKey(Key k, bool down) {
    if (k == Key::Unknown) {
        inputLog().warn("script pressed an unknown key; ignored");
        return;
    }
    keyChanged(k, down);
}

void ControlInput::keyChanged(Key k, bool down) {
    // Recorded even when nothing changes below; a replay meets the same tests and ends in the same
    // state.
    record({.kind = InputOp::Kind::Key, .code = static_cast<std::int32_t>(k), .down = down});
    if (down) {
        // A second down without an up is a key repeat: not a new press.
        if (keysHeld_.insert(k).second) keysDown_.insert(k);
    } else if (keysHeld_.erase(k) != 0) {
        // An up without a down before it makes no edge. A key tapped within one frame ends up in
        // both keysDown_ and keysUp_, though it is no longer held, so a quick tap is not lost.
        keysUp_.insert(k);
        // The claim ends with the release, but the release itself still belongs to the claim, so
        // it is noted for this frame.
        if (keysClaimed_.erase(k) != 0) keysClaimedUp_.insert(k);
    }
}

// --- pointer and touches ---------------------------------------------------------------------

glm::vec2 ControlInput::pointerPosition(PointerOrigin origin) const {
    if (origin == PointerOrigin::BottomLeft) {
        // pointer_ is kept with y growing downward from the top. In a window 600 high, y = 150
        // becomes 450 from the bottom.
        return {pointer_.x, static_cast<float>(windowHeight_) - pointer_.y};
    }
    return pointer_;
}

bool ControlInput::pointerDown(int button) const {
    assert(button >= 0 && button < kPointerButtonCount);
    // The range is tested again because the assert may be compiled out; a bad number then reads as
    // not down.
    return !claimed_ && button >= 0 && button < kPointerButtonCount && pointerDown_.test(button);
}

bool ControlInput::pointerHeld(int button) const {
    assert(button >= 0 && button < kPointerButtonCount);
    // A button held when a claim began stays hidden after the claim ends, until it is let go and
    // pressed again.
    return !claimed_ && button >= 0 && button < kPointerButtonCount && pointerHeld_.test(button) &&
           !pointerClaimed_.test(button);
}

bool ControlInput::pointerUp(int button) const {
    assert(button >= 0 && button < kPointerButtonCount);
    // Without the last test, a press that opened a claiming screen could give the game a stray
    // release once that screen had closed.
    return !claimed_ && button >= 0 && button < kPointerButtonCount && pointerUp_.test(button) &&
           !pointerClaimedUp_.test(button);
}

const std::vector<Touch>& ControlInput::touches() const {
    // With nothing to hide, the live list is returned without a copy. Otherwise readers get
    // touchesSeen_, which is empty during a claim and afterwards leaves out the touches that began
    // under it.
    if (!claimed_ && touchesClaimed_.empty()) return touches_.touches();
    // Made again only when the touches or the claim changed, so what a reader holds stays put.
    if (touchesSeenStale_) {
        touchesSeenStale_ = false;
        touchesSeen_.clear();
        for (const Touch& t : touches_.touches()) {
            if (!claimed_ && std::find(touchesClaimed_.begin(), touchesClaimed_.end(), t.id) ==
                                 touchesClaimed_.end())
                touchesSeen_.push_back(t);
        }
    }
    return touchesSeen_;
}

void ControlInput::scriptPointer(float x, float y, bool down) {
    if (!finite(x) || !finite(y)) {
        inputLog().warn("script pointer at a non-finite position; ignored");
        return;
    }
    const glm::vec2 to{x, y};
    // The move comes before the button, so that a press starts its touch at the new place. The
    // motion is the jump from the old position, so the script can turn the head as a mouse would.
    pointerMoved(to, to - pointer_, true);
    // `down` is a state, not an event: pressPointer() ignores a repeat, so several calls with true
    // at different places make a drag.
    pointerButton(0, down, true);
}

// Records the move and leaves the work to movePointer(). A finger that drives the pointer calls
// movePointer() directly, because its own touch op is already recorded.
void ControlInput::pointerMoved(glm::vec2 position, glm::vec2 motion, bool makesTouch) {
    InputOp op{.kind = InputOp::Kind::PointerMove, .touch = makesTouch};
    op.x = position.x;
    op.y = position.y;
    op.z = motion.x;
    op.w = motion.y;
    record(op);
    movePointer(position, motion, makesTouch);
}

void ControlInput::movePointer(glm::vec2 position, glm::vec2 motion, bool makesTouch) {
    pointer_ = position;
    pointerSeen_ = true;
    // A finger's move ends here: its touch has been moved already, and fingers do not turn the
    // head.
    if (!makesTouch) return;
    touches_.move(kMouseSource, position);
    touchesSeenStale_ = true;
    if (headFromMouse_) {
        // Motion is a distance and not a rate, so no frame time is involved and the turn is
        // applied at once rather than in step().
        turnHead(eased_.head, motion.x * kHeadDegreesPerPixel, motion.y * kHeadDegreesPerPixel);
    }
}

void ControlInput::pointerButton(int button, bool down, bool makesTouch) {
    record({.kind = InputOp::Kind::PointerButton,
            .button = button,
            .down = down,
            .touch = makesTouch});
    pressPointer(button, down, makesTouch);
}

void ControlInput::pressPointer(int button, bool down, bool makesTouch) {
    pointerSeen_ = true;
    // No change of state means no edge, so a second down or a stray up does nothing.
    if (pointerHeld_.test(button) == down) return;
    pointerHeld_.set(button, down);
    (down ? pointerDown_ : pointerUp_).set(button);
    // As with keys, the claim passes from the held set to the up set, where pointerUp() finds it.
    if (!down && pointerClaimed_.test(button)) {
        pointerClaimed_.reset(button);
        pointerClaimedUp_.set(button);
    }
    // Just button 0 acts as a touch, and not when a finger is what pressed it, since that would
    // list the same touch twice.
    if (button != 0 || !makesTouch) return;
    touchesSeenStale_ = true;
    if (down) {
        touches_.press(kMouseSource, pointer_, true);
    } else {
        touches_.release(kMouseSource, pointer_);
    }
}

void ControlInput::learnWindowSize(std::uint32_t windowId) {
    // A window id of 0 names no window, and without SDL's video part there are no windows to ask.
    if (windowId == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        // This size is in the units of SDL's mouse events, which on a high-density display can
        // differ from the pixels drawn, so the two must not be swapped.
        SDL_GetWindowSize(window, &w, &h);
        windowSizeChanged(w, h);
    }
}

// --- named axes ------------------------------------------------------------------------------

float ControlInput::axis(std::string_view name) const {
    // Brings eased_ up to this frame. axisRaw() needs no such call, because it takes the keys'
    // target straight from what is held.
    settle();
    return combinedAxis(name, false);
}

float ControlInput::axisRaw(std::string_view name) const {
    return combinedAxis(name, true);
}

float ControlInput::combinedAxis(std::string_view name, bool raw) const {
    float best = 0.0f;
    // Comes before the name is looked up, so an unknown axis causes no warning during a claim.
    if (claimed_) return best;
    const int index = builtinAxis(name);
    if (index >= 0) {
        // Four sources compete: the value set by name, the touch controls, the keys and the left
        // stick. With the keys eased to 0.4 and the stick at -0.7 after its dead zone, the axis
        // reads -0.7.
        best = virtualBuiltin_[index];
        keepStrongest(best, touchBuiltin_[index]);
        keepStrongest(best, raw ? keyAxisTarget(index) : eased_.keyAxes[index]);
        // The stick's y grows downward; the axis is positive up.
        keepStrongest(best, index == kHorizontal ? applyDeadZone(padAxisSeen(PadAxis::LeftX))
                                                 : -applyDeadZone(padAxisSeen(PadAxis::LeftY)));
        return best;
    }
    const auto it = virtualAxes_.find(name);
    if (it != virtualAxes_.end()) best = it->second;
    const auto touched = touchAxes_.find(name);
    if (touched != touchAxes_.end()) keepStrongest(best, touched->second);
    // A name is known from the moment either setter has stored it, even with the value 0.
    if (it == virtualAxes_.end() && touched == touchAxes_.end()) warnUnknownAxis(name);
    return best;
}

void ControlInput::setVirtualAxis(std::string_view name, float value) {
    if (!finite(value)) {
        inputLog().warn("axis '{}' set to a non-finite value; ignored", name);
        return;
    }
    // Clamped before recording, so the op carries the value that was really used.
    const float v = std::clamp(value, -1.0f, 1.0f);
    InputOp op{.kind = InputOp::Kind::Axis, .name = std::string(name)};
    op.x = v;
    record(op);
    if (const int index = builtinAxis(name); index >= 0) {
        virtualBuiltin_[index] = v;
        return;
    }
    const auto it = virtualAxes_.find(name);
    if (it != virtualAxes_.end()) {
        it->second = v;
    } else {
        virtualAxes_.emplace(std::string(name), v);
    }
}

// Kept apart from the virtual axes so that neither setter overwrites the other; combinedAxis()
// picks the stronger. Unlike setVirtualAxis(), this records no op and drops a non-finite value
// without a warning.
void ControlInput::setTouchAxis(std::string_view name, float value) {
    if (!finite(value)) return;
    const float v = std::clamp(value, -1.0f, 1.0f);
    if (const int index = builtinAxis(name); index >= 0) {
        touchBuiltin_[index] = v;
        return;
    }
    // find() takes the view as it is, so a std::string is built only when a name is first stored.
    const auto it = touchAxes_.find(name);
    if (it != touchAxes_.end()) {
        it->second = v;
    } else {
        touchAxes_.emplace(std::string(name), v);
    }
}

float ControlInput::keyAxisTarget(int axisIndex) const {
    const bool plus =
        axisIndex == kHorizontal ? key(Key::Right) || key(Key::D) : key(Key::Up) || key(Key::W);
    const bool minus =
        axisIndex == kHorizontal ? key(Key::Left) || key(Key::A) : key(Key::Down) || key(Key::S);
    // Opposite keys cancel: Left with Right gives 1 - 1 = 0, which step() treats like no key at
    // all. The result is -1, 0 or 1.
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

void ControlInput::warnUnknownAxis(std::string_view name) const {
    // An axis is usually read each frame, so each unknown name is reported once. gamepadAxis()
    // shares the same list.
    if (warnedAxes_.find(name) != warnedAxes_.end()) return;
    warnedAxes_.emplace(name);
    inputLog().warn("unknown axis '{}' reads 0", name);
}

// --- gamepad ---------------------------------------------------------------------------------

float ControlInput::gamepadAxis(std::string_view name) const {
    // Has no value until axisFromName() succeeds, so the failing branch must not read it.
    PadAxis axis;
    if (!GamepadSet::axisFromName(name, axis)) {
        warnUnknownAxis(name);
        return 0.0f;
    }
    // No dead zone is applied here and the sign of y is not turned, unlike in axis().
    return padAxisSeen(axis);
}

bool ControlInput::gamepadButton(int n) const {
    // The range test guards padClaimed_, since callers may pass a number that no pad has.
    return !claimed_ && pads_.held(n) && !(n >= 0 && n < kPadButtonCount && padClaimed_.test(n));
}

bool ControlInput::gamepadButtonUp(int n) const {
    return !claimed_ && pads_.up(n) && !(n >= 0 && n < kPadButtonCount && padClaimedUp_.test(n));
}

std::vector<InputDevice> ControlInput::devices() const {
    // The keyboard and the mouse are listed without asking SDL whether they are present.
    std::vector<InputDevice> out{{"Keyboard", DeviceKind::Keyboard}, {"Mouse", DeviceKind::Mouse}};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
            const char* name = SDL_GetTouchName(i);
            out.push_back(
                {name != nullptr && *name != '\0' ? name : "Touchscreen", DeviceKind::Touchscreen});
        }
    }
    for (auto& name : pads_.names())
        out.push_back({std::move(name), DeviceKind::Gamepad});
    if (accelSensor_ != nullptr) {
        const char* name = SDL_SensorGetName(accelSensor_);
        out.push_back({name != nullptr ? name : "Accelerometer", DeviceKind::Accelerometer});
    }
    if (gyroSensor_ != nullptr) {
        const char* name = SDL_SensorGetName(gyroSensor_);
        out.push_back({name != nullptr ? name : "Gyroscope", DeviceKind::Gyroscope});
    }
    return out;
}

void ControlInput::scriptGamepadConnect(bool connected) {
    if (connected) {
        addPad(GamepadSet::kScriptedId, "Scripted Gamepad", nullptr);
    } else {
        removePad(GamepadSet::kScriptedId);
    }
}

void ControlInput::scriptGamepadButton(int n, bool down) {
    if (!pads_.has(GamepadSet::kScriptedId)) {
        inputLog().warn("script pressed gamepad button {} with no scripted pad; ignored", n);
        return;
    }
    if (n < 0 || n >= kPadButtonCount) {
        inputLog().warn("script pressed gamepad button {}, which no pad has; ignored", n);
        return;
    }
    padButton(GamepadSet::kScriptedId, n, down);
}

void ControlInput::scriptGamepadAxis(std::string_view name, float value) {
    PadAxis axis;
    if (!GamepadSet::axisFromName(name, axis)) {
        inputLog().warn("script set unknown gamepad axis '{}'; ignored", name);
        return;
    }
    if (!pads_.has(GamepadSet::kScriptedId)) {
        inputLog().warn("script set gamepad axis '{}' with no scripted pad; ignored", name);
        return;
    }
    padAxis(GamepadSet::kScriptedId, axis, value);
}

void ControlInput::addPad(PadId id, std::string name, SDL_GameController* handle) {
    // Recorded just for a new id, and before the next line moves the name away.
    if (!pads_.has(id)) record({.kind = InputOp::Kind::PadAdd, .code = id, .name = name});
    pads_.add(id, std::move(name), handle);
}

void ControlInput::removePad(PadId id) {
    if (pads_.has(id)) record({.kind = InputOp::Kind::PadRemove, .code = id});
    pads_.remove(id);
    // A pad that is gone sends no more releases, so the claims are checked here; otherwise its
    // buttons could stay hidden on the remaining pads.
    letGoClaimedPads();
}

void ControlInput::padButton(PadId id, int button, bool down) {
    record({.kind = InputOp::Kind::PadButton, .code = id, .button = button, .down = down});
    pads_.setButton(id, button, down);
    if (!down) letGoClaimedPads();
}

void ControlInput::padAxis(PadId id, PadAxis axis, float value) {
    InputOp op{.kind = InputOp::Kind::PadAxis, .code = id, .button = static_cast<int>(axis)};
    op.x = value;
    record(op);
    pads_.setAxis(id, axis, value);
    // Any movement may bring a claimed axis back inside the dead zone. The test skips the loops in
    // the usual case, when none is claimed.
    if (padAxesClaimed_.any()) letGoClaimedPads();
}

void ControlInput::padAdded(int deviceIndex) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // Check first: opening an open pad again would only raise SDL's count.
    if (pads_.has(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        inputLog().warn("cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(handle);
    // The device index shifts as devices come and go, while the instance id stays with this pad,
    // so the id is the key from here on.
    const PadId id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    addPad(id, name != nullptr ? name : "", handle);
}

// --- accelerometer ---------------------------------------------------------------------------

glm::vec3 ControlInput::acceleration() const {
    settle();
    return eased_.accel;
}

bool ControlInput::tiltRefused() const {
    return platform::motionRefused();
}

void ControlInput::scriptAccel(float x, float y, float z) {
    if (!finite(x) || !finite(y) || !finite(z)) {
        inputLog().warn("script set a non-finite acceleration; ignored");
        return;
    }
    InputOp op{.kind = InputOp::Kind::Accel};
    op.x = x;
    op.y = y;
    op.z = z;
    record(op);
    // From now on step() leaves the acceleration alone, so a step still pending this frame cannot
    // overwrite the value set below.
    accelScripted_ = true;
    eased_.accel = {x, y, z};
}

// Converts m/s² to units of g and flips the sign. A device lying flat reports (0, 0, 9.80665) and
// gives (0, 0, -1).
glm::vec3 ControlInput::accelFromSensor(glm::vec3 deviceMs2, int orientation) {
    // SDL reports the push that holds the device up (flat: +z); phones report gravity itself.
    return -deviceToScreen(deviceMs2, static_cast<SDL_DisplayOrientation>(orientation)) /
           SDL_STANDARD_GRAVITY;
}

void ControlInput::openSensors() {
    // Set before the loop, so that a sensor that fails to open is not tried again each frame.
    sensorsScanned_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        SDL_Sensor** slot = type == SDL_SENSOR_ACCEL  ? &accelSensor_
                            : type == SDL_SENSOR_GYRO ? &gyroSensor_
                                                      : nullptr;
        // The first sensor of a kind that opens is kept. A failed open leaves the slot null, so
        // the next one of that kind gets its chance.
        if (slot == nullptr || *slot != nullptr) continue;
        *slot = SDL_SensorOpen(i);
        if (*slot == nullptr) {
            inputLog().warn("cannot open sensor {}: {}", i, SDL_GetError());
            continue;
        }
        const char* name = SDL_SensorGetName(*slot);
        inputLog().info("{} opened: '{}'", type == SDL_SENSOR_ACCEL ? "accelerometer" : "gyroscope",
                        name != nullptr ? name : "");
    }
    if (accelSensor_ == nullptr) inputLog().info("no accelerometer; tilt is simulated");
}

void ControlInput::closeSensors() {
    // After SDL_Quit the sensors are already closed and freed.
    if (SDL_WasInit(SDL_INIT_SENSOR) != 0) {
        if (accelSensor_ != nullptr) SDL_SensorClose(accelSensor_);
        if (gyroSensor_ != nullptr) SDL_SensorClose(gyroSensor_);
    }
    // Cleared even when SDL had already freed them, so that neither step() nor a second close uses
    // an old pointer.
    accelSensor_ = nullptr;
    gyroSensor_ = nullptr;
}

// --- head pose -------------------------------------------------------------------------------

HeadPose ControlInput::headPose() const {
    settle();
    return eased_.head;
}

void ControlInput::scriptHead(float yaw, float pitch) {
    if (!finite(yaw) || !finite(pitch)) {
        inputLog().warn("script set a non-finite head pose; ignored");
        return;
    }
    InputOp op{.kind = InputOp::Kind::Head};
    op.x = yaw;
    op.y = pitch;
    record(op);
    // Stored as given, without wrapping or clamping. No flag holds it, unlike a scripted
    // acceleration: later turns by stick, mouse or gyroscope add to this pose and bring it into
    // range.
    eased_.head = {yaw, pitch};
}

// --- the frame step --------------------------------------------------------------------------

void ControlInput::settle() const {
    if (!stepPending_) return;
    // Cleared first, so the frame's time is used once however many eased values are read. This is
    // const because reading is what triggers it.
    stepPending_ = false;
    step(pendingDt_);
}

void ControlInput::step(float dt) const {
    // Keys ease like a classic input manager: toward the pressed side, snapping through 0
    // when the player reverses, and falling back to 0 when let go.
    for (int i = 0; i < 2; ++i) {
        const float target = keyAxisTarget(i);
        float& v = eased_.keyAxes[i];
        if (target != 0.0f) {
            // A negative product means that the player reversed. From 0.8 with target -1, the
            // value drops to 0 and then moves toward -1 in this same step, without first having to
            // unwind the 0.8.
            if (v * target < 0.0f) v = 0.0f;
            v = math::moveTowards(v, target, kAxisSensitivity * dt);
        } else {
            v = math::moveTowards(v, 0.0f, kAxisGravity * dt);
        }
    }

    const bool sensorsLive = SDL_WasInit(SDL_INIT_SENSOR) != 0;
    const SDL_DisplayOrientation orientation =
        sensorsLive && (accelSensor_ != nullptr || gyroSensor_ != nullptr)
            ? currentOrientation()
            : SDL_ORIENTATION_UNKNOWN;

    // The simulated key tilt keeps easing whatever the source, so switching is smooth.
    eased_.keyTiltX = math::moveTowards(eased_.keyTiltX, keyAxisTarget(kHorizontal) * kKeyTilt,
                                        kKeyTiltRate * dt);
    // Sources in order: the script, SDL's sensor, the browser, the mouse, the keys. An open sensor
    // that fails to give data skips the browser and falls through to the mouse or the keys.
    if (!accelScripted_) {
        float data[3] = {0.0f, 0.0f, 0.0f};
        if (sensorsLive && accelSensor_ != nullptr &&
            SDL_SensorGetData(accelSensor_, data, 3) == 0) {
            eased_.accel = accelFromSensor({data[0], data[1], data[2]}, orientation);
        } else if (platform::Motion m; accelSensor_ == nullptr && platform::latestMotion(m)) {
            // The browser's accelerometer (SDL has no sensors there): same axes, and the page
            // knows how far the screen is turned.
            eased_.accel = accelFromSensor({m.x, m.y, m.z}, orientationFromAngle(m.screenAngle));
        } else if (accelFromMouse_) {
            // Runs from -1 at the left edge to 1 at the right. In a window 800 wide, x = 600 gives
            // 0.5; were the full tilt 40 degrees, that would be 20 degrees and an acceleration of
            // about (0.34, 0, -0.94).
            const float across =
                windowWidth_ > 0
                    ? std::clamp(pointer_.x / static_cast<float>(windowWidth_) * 2.0f - 1.0f, -1.0f,
                                 1.0f)
                    : 0.0f;
            const float angle = glm::radians(across * kMouseTiltDegrees);
            eased_.accel = {std::sin(angle), 0.0f, -std::cos(angle)};
        } else {
            const float x = eased_.keyTiltX;
            // z is chosen so that the vector has length 1, like gravity at rest: x = 0.6 gives z =
            // -0.8. The max keeps the root from getting a negative number.
            eased_.accel = {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
        }
    }

    // Head: the right stick turns it at a rate; the gyroscope by what the device turned.
    const float yawRate = applyDeadZone(pads_.axis(PadAxis::RightX)) * kHeadStickRate;
    // Positive pitch looks down, which fits a stick whose y grows downward, as it does for the
    // mouse.
    const float pitchRate = applyDeadZone(pads_.axis(PadAxis::RightY)) * kHeadStickRate;
    turnHead(eased_.head, yawRate * dt, pitchRate * dt);
    float spin[3] = {0.0f, 0.0f, 0.0f};
    if (sensorsLive && gyroSensor_ != nullptr && SDL_SensorGetData(gyroSensor_, spin, 3) == 0) {
        // Radians per second about the screen's axes; turning right spins about -y, looking
        // down about -x.
        const glm::vec3 w = deviceToScreen({spin[0], spin[1], spin[2]}, orientation);
        // A rate times the frame time gives an angle: 1 radian per second about -y for 0.1 s turns
        // the head right by about 5.7 degrees. This adds to the stick's turn above.
        turnHead(eased_.head, -glm::degrees(w.y) * dt, -glm::degrees(w.x) * dt);
    }
}

}  // namespace eng
