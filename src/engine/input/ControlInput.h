#pragma once
// What the player does, read by the game once per frame: keys, the pointer and touches, the
// named axes, gamepad buttons and axes, the accelerometer and the head pose. Live SDL events and
// the headless script feed it through the same internal calls, so both behave alike. A screen
// above the game (a full-screen ad) may claim the input: the game then reads nothing pressed.
//
// Frame protocol: beginFrame(realDt) first (it clears the edges of the last frame), then this
// frame's events or script calls, then the game reads. The eased values (axes, simulated tilt,
// head pose rates) advance once per frame, on the first read after the events or at the next
// beginFrame, whichever comes first, so a key pressed this frame already moves its axis.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/input/GamepadSet.h"
#include "engine/input/InputOp.h"
#include "engine/input/Key.h"
#include "engine/input/TouchList.h"

namespace eng {

// Where pointer coordinates start: SDL's top-left, or bottom-left as some UI code wants.
enum class PointerOrigin { TopLeft, BottomLeft };

// Pointer (mouse) buttons: 0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons.
inline constexpr int kPointerButtonCount = 5;

// The head's orientation in headset mode, degrees.
struct HeadPose {
    float yaw = 0.0f;    // positive turns right; kept in -180..180 while turning
    float pitch = 0.0f;  // positive looks down; kept in -90..90 while turning
};

// The kind of an input device.
enum class DeviceKind { Keyboard, Mouse, Touchscreen, Gamepad, Accelerometer, Gyroscope };

// One device of the input system.
struct InputDevice {
    std::string name;  // as the system reports it
    DeviceKind kind;   // what it is
};

// The one input object of the program, fed by SDL or the script and read by the game.
class ControlInput {
  public:
    // How fast a key-driven axis moves toward its key's value, units per second.
    static constexpr float kAxisSensitivity = 3.0f;
    // How fast a key-driven axis falls back to 0 once released, units per second.
    static constexpr float kAxisGravity = 3.0f;
    // Stick values below this are noise; the rest is rescaled to 0..1.
    static constexpr float kStickDeadZone = 0.19f;
    // Sideways tilt, in g, that the steering keys simulate.
    static constexpr float kKeyTilt = 0.7f;
    // How fast the simulated key tilt moves, g per second.
    static constexpr float kKeyTiltRate = 2.0f;
    // Tilt in degrees when the mouse is at the window's left or right edge.
    static constexpr float kMouseTiltDegrees = 60.0f;
    // Head turn rate at full right-stick deflection, degrees per second.
    static constexpr float kHeadStickRate = 90.0f;
    // Head turn per pixel of mouse motion, degrees.
    static constexpr float kHeadDegreesPerPixel = 0.15f;

    // Works with no SDL subsystem at all (headless); live devices are picked up once SDL's
    // game controller and sensor subsystems are running.
    ControlInput();
    // Closes the live devices it opened.
    ~ControlInput();
    ControlInput(const ControlInput&) = delete;
    ControlInput& operator=(const ControlInput&) = delete;

    // --- frame -------------------------------------------------------------------------------

    // Starts a frame: clears last frame's edges; realDt (seconds, >= 0) drives the easing.
    void beginFrame(double realDt);
    // Feeds one live SDL event; events that are not input are ignored.
    void handleSdlEvent(const SDL_Event& event);
    // The window's size in SDL coordinates; finger events and the mouse tilt need it. Events
    // that name a live window update it too.
    void setWindowSize(int width, int height);
    // Closes live controllers and sensors; call before SDL_Quit.
    void closeDevices();
    // True once the system asked the program to quit (window closed, Ctrl-C).
    bool quitRequested() const { return quitRequested_; }

    // --- recording -----------------------------------------------------------------------------

    // Called with every change that reaches the input from outside (live or scripted), in
    // order; null stops it. Replays feed the same changes back through apply().
    void setRecorder(std::function<void(const InputOp&)> recorder) {
        recorder_ = std::move(recorder);
    }
    // Applies a change written down by a recorder, exactly as it first happened.
    void apply(const InputOp& op);

    // --- a screen that claims the input --------------------------------------------------------

    // A screen above the game (a full-screen ad) claims the input while it shows; the app sets
    // the claim once a frame, after the frame's input is in. While claimed, the reads below see
    // no key, pointer button, touch, gamepad button, stick or named axis. Whatever is held while
    // claimed stays unseen until it is let go, so a press begins and ends on the same screen:
    // a key held when an ad closes does not act on the screen under it. Positions, the
    // accelerometer and the head pose are not claimed.
    void setClaimed(bool claimed);
    // True while a screen claims the input.
    bool claimed() const { return claimed_; }
    // The presses of this frame as they came, claimed or not: what the claiming screen reads.
    class Unclaimed {
      public:
        explicit Unclaimed(const ControlInput& input) : in_(input) {}
        // True when the key went down this frame.
        bool keyDown(Key k) const { return in_.keysDown_.count(k) != 0; }
        // True when the pointer button went down this frame.
        bool pointerDown(int button = 0) const;
        // True when the pointer button went up this frame.
        bool pointerUp(int button = 0) const;
        // True when the gamepad button went down this frame.
        bool gamepadButtonDown(int n) const { return in_.pads_.down(n); }

      private:
        const ControlInput& in_;
    };
    // The input as it came, for the screen that claims it.
    Unclaimed unclaimed() const { return Unclaimed(*this); }

    // --- keys --------------------------------------------------------------------------------

    // The key for a name such as "Up", "w", "Space", "Escape", "F12", any case;
    // Key::Unknown for an unknown name.
    static Key keyFromName(std::string_view name) { return eng::keyFromName(name); }
    // True while the key is held.
    bool key(Key k) const {
        return !claimed_ && keysHeld_.count(k) != 0 && keysClaimed_.count(k) == 0;
    }
    // True when the key went down this frame.
    bool keyDown(Key k) const { return !claimed_ && keysDown_.count(k) != 0; }
    // True when the key went up this frame.
    bool keyUp(Key k) const {
        return !claimed_ && keysUp_.count(k) != 0 && keysClaimedUp_.count(k) == 0;
    }
    // True when any key, pointer button or gamepad button went down this frame.
    bool anyKeyDown() const;
    // Scripted key press or release.
    void scriptKey(Key k, bool down);

    // --- pointer and touches -----------------------------------------------------------------

    // The primary pointer's position in pixels (the mouse, or the first finger on a phone).
    glm::vec2 pointerPosition(PointerOrigin origin = PointerOrigin::TopLeft) const;
    // False until the pointer has been anywhere (moved, pressed, scripted or replayed): before
    // that its position is only the default corner, over nothing the player pointed at.
    bool pointerSeen() const { return pointerSeen_; }
    // True when the pointer button went down this frame.
    bool pointerDown(int button = 0) const;
    // True while the pointer button is held.
    bool pointerHeld(int button = 0) const;
    // True when the pointer button went up this frame.
    bool pointerUp(int button = 0) const;
    // This frame's touches; the mouse's primary button acts as a touch. On a touch screen the
    // first finger down (while no other holds the pointer) also drives the primary pointer,
    // and its touch is marked `pointer`; SDL's own mouse events made from fingers are ignored,
    // so a finger is never seen twice.
    const std::vector<Touch>& touches() const;
    // Scripted pointer: moves to (x, y) pixels, then presses or releases the primary button.
    void scriptPointer(float x, float y, bool down);
    // Fingers a scripted touch screen has (0 .. kScriptedFingers - 1).
    static constexpr int kScriptedFingers = 10;
    // Scripted finger of a touch screen: Began puts it down at (x, y) pixels, Moved moves it,
    // Ended lifts it there; it goes the way of a live finger.
    void scriptFinger(int finger, TouchPhase phase, float x, float y);

    // --- named axes --------------------------------------------------------------------------

    // "Horizontal" or "Vertical" in -1..1: the strongest of the virtual axis, the eased keys
    // and the gamepad's left stick. Other names read only their virtual value.
    float axis(std::string_view name) const;
    // As axis(), with the keys unsmoothed (-1, 0 or 1).
    float axisRaw(std::string_view name) const;
    // Sets the on-screen rig's value of a named axis (clamped to -1..1); held until changed.
    void setVirtualAxis(std::string_view name, float value);
    // Sets a value of a named axis that the game works out from input this object already
    // saw (a steering finger): read like the rig's value, but never recorded, since playing
    // the recorded touches back works it out again. Clamped to -1..1; held until changed.
    void setTouchAxis(std::string_view name, float value);

    // --- gamepad -----------------------------------------------------------------------------

    // True while any pad holds the button (numbers kPadSouth...).
    bool gamepadButton(int n) const;
    // True when the button went down this frame.
    bool gamepadButtonDown(int n) const { return !claimed_ && pads_.down(n); }
    // True when the button went up this frame.
    bool gamepadButtonUp(int n) const;
    // A pad axis by name ("LeftX", "LeftY", "RightX", "RightY", "TriggerLeft",
    // "TriggerRight"), without dead zone; 0 for an unknown name.
    float gamepadAxis(std::string_view name) const;
    // One name per connected pad.
    std::vector<std::string> joystickNames() const { return pads_.names(); }
    // True while at least one pad is connected.
    bool gamepadConnected() const { return pads_.count() > 0; }
    // The input devices present: keyboard and mouse always, then touchscreens, pads, sensors.
    std::vector<InputDevice> devices() const;
    // Connects or disconnects the scripted pad, "Scripted Gamepad".
    void scriptGamepadConnect(bool connected);
    // Presses or releases a button of the scripted pad.
    void scriptGamepadButton(int n, bool down);
    // Sets an axis of the scripted pad by name.
    void scriptGamepadAxis(std::string_view name, float value);

    // --- accelerometer -----------------------------------------------------------------------

    // Gravity in g in screen axes of a landscape phone: x right, y up, z out of the screen;
    // lying flat is (0, 0, -1), tilting right makes x positive.
    glm::vec3 acceleration() const;
    // True when the player refused the motion sensors where the browser asks for them: tilt
    // steering then has nothing to read, and the game steers on screen instead.
    bool tiltRefused() const;
    // Desktop tilt from the mouse's horizontal position instead of the steering keys.
    void setAccelFromMouse(bool on) { accelFromMouse_ = on; }
    // Scripted reading: set exactly, held until the next call; live sources stop counting.
    void scriptAccel(float x, float y, float z);
    // Converts a sensor reading (m/s^2, SDL's device axes) to acceleration() axes for a
    // display orientation (an SDL_DisplayOrientation); SDL_ORIENTATION_UNKNOWN means the
    // device's natural orientation.
    static glm::vec3 accelFromSensor(glm::vec3 deviceMs2, int orientation);

    // --- head pose ---------------------------------------------------------------------------

    // The head's yaw and pitch in degrees.
    HeadPose headPose() const;
    // Turns the head with the mouse's relative motion.
    void setHeadFromMouse(bool on) { headFromMouse_ = on; }
    // Scripted head pose, set exactly; live turning continues from it.
    void scriptHead(float yaw, float pitch);

  private:
    // Shared by the live and scripted paths.
    void keyChanged(Key k, bool down);
    void pointerMoved(glm::vec2 position, glm::vec2 motion, bool makesTouch);
    void pointerButton(int button, bool down, bool makesTouch);
    // The same without recording, for the pointer a finger drives.
    void movePointer(glm::vec2 position, glm::vec2 motion, bool makesTouch);
    void pressPointer(int button, bool down, bool makesTouch);
    // The primary finger takes, moves or gives back the pointer.
    void fingerDrivesPointer(InputOp::Kind kind, TouchList::Source source, glm::vec2 position);
    void padAdded(int deviceIndex);
    void addPad(PadId id, std::string name, SDL_GameController* handle);
    void removePad(PadId id);
    void padButton(PadId id, int button, bool down);
    void padAxis(PadId id, PadAxis axis, float value);
    void touchChanged(InputOp::Kind kind, TouchList::Source source, glm::vec2 position);
    void windowSizeChanged(int width, int height);
    void record(const InputOp& op) const {
        if (recorder_) recorder_(op);
    }
    void learnWindowSize(std::uint32_t windowId);
    // A pad button or stick held through a claim that is now let go is seen again.
    void letGoClaimedPads();
    // A pad axis as the game sees it: 0 while claimed or held through a claim.
    float padAxisSeen(PadAxis axis) const;
    void openSensors();
    void closeSensors();

    // The once-per-frame advance of the eased values; const readers may trigger it, so what
    // it changes lives in the mutable eased_.
    void settle() const;
    void step(float dt) const;
    float keyAxisTarget(int axisIndex) const;
    float combinedAxis(std::string_view name, bool raw) const;
    void warnUnknownAxis(std::string_view name) const;

    // Keys.
    std::unordered_set<Key> keysHeld_;
    std::unordered_set<Key> keysDown_;
    std::unordered_set<Key> keysUp_;

    // Pointer.
    glm::vec2 pointer_{0.0f};
    bool pointerSeen_ = false;
    std::bitset<kPointerButtonCount> pointerHeld_;
    std::bitset<kPointerButtonCount> pointerDown_;
    std::bitset<kPointerButtonCount> pointerUp_;
    TouchList touches_;
    std::optional<TouchList::Source> pointerFinger_;  // the finger driving the pointer
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool warnedNoWindowSize_ = false;

    // Axes set by the on-screen rig or the script: "Horizontal" and "Vertical" by their index
    // (read every frame; 0 until set, as good as not set), any other name in the maps.
    float virtualBuiltin_[2] = {};
    float touchBuiltin_[2] = {};
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::map<std::string, float, std::less<>> touchAxes_;
    mutable std::set<std::string, std::less<>> warnedAxes_;

    // Gamepads.
    GamepadSet pads_;

    // Values that move with time.
    struct Eased {
        float keyAxes[2] = {0.0f, 0.0f};  // Horizontal, Vertical from the keys
        float keyTiltX = 0.0f;            // simulated sideways tilt from the keys, g
        glm::vec3 accel{0.0f, 0.0f, -1.0f};
        HeadPose head;
    };
    mutable Eased eased_;
    bool accelScripted_ = false;
    bool accelFromMouse_ = false;
    bool headFromMouse_ = false;

    // Live sensors, opened once SDL's sensor subsystem runs.
    SDL_Sensor* accelSensor_ = nullptr;
    SDL_Sensor* gyroSensor_ = nullptr;
    bool sensorsScanned_ = false;

    // The frame step waiting to run, and its delta.
    mutable bool stepPending_ = false;
    float pendingDt_ = 0.0f;

    bool quitRequested_ = false;
    std::function<void(const InputOp&)> recorder_;

    // The claim, and what was held while claimed: unseen until let go. The "Up" sets hold what
    // was let go this frame, so its release is not seen either.
    bool claimed_ = false;
    std::unordered_set<Key> keysClaimed_;
    std::unordered_set<Key> keysClaimedUp_;
    std::bitset<kPointerButtonCount> pointerClaimed_;
    std::bitset<kPointerButtonCount> pointerClaimedUp_;
    std::bitset<kPadButtonCount> padClaimed_;
    std::bitset<kPadButtonCount> padClaimedUp_;
    std::bitset<kPadAxisCount> padAxesClaimed_;  // sticks and triggers pushed past the dead zone
    std::vector<int> touchesClaimed_;            // touch ids
    mutable std::vector<Touch> touchesSeen_;     // touches() while some are claimed
    mutable bool touchesSeenStale_ = true;       // touchesSeen_ is to be made again
};

}  // namespace eng
