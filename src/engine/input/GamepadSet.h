#pragma once
// The connected gamepads, live or scripted, seen by the game as one combined pad: a button is
// held while any pad holds it, an axis reads the pad pushed furthest.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// SDL's handles as SDL declares them, so that the game, which reads the pads through this
// header, never needs SDL.
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Sensor SDL_Sensor;

namespace eng {

// A pad's instance id (SDL's joystick instance ids; the scripted pad's is negative).
using PadId = std::int32_t;

// Gamepad button numbers, numbered like a classic joystick layout.
inline constexpr int kPadSouth = 0;          // A
inline constexpr int kPadEast = 1;           // B
inline constexpr int kPadWest = 2;           // X
inline constexpr int kPadNorth = 3;          // Y
inline constexpr int kPadLeftShoulder = 4;   // LB
inline constexpr int kPadRightShoulder = 5;  // RB
inline constexpr int kPadBack = 6;           // back / select
inline constexpr int kPadStart = 7;          // start / menu
inline constexpr int kPadLeftStick = 8;      // left stick press
inline constexpr int kPadRightStick = 9;     // right stick press
inline constexpr int kPadGuide = 10;         // guide / home
inline constexpr int kPadDpadUp = 11;        // d-pad up
inline constexpr int kPadDpadDown = 12;      // d-pad down
inline constexpr int kPadDpadLeft = 13;      // d-pad left
inline constexpr int kPadDpadRight = 14;     // d-pad right
// Buttons 15..20 are the extras some pads have (share/capture, four paddles, touchpad press).
inline constexpr int kPadButtonCount = 21;

// Gamepad axes, in SDL's order: sticks in -1..1 (y down positive), triggers in 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
// Number of PadAxis values.
inline constexpr int kPadAxisCount = 6;

// The connected pads and their combined buttons and axes.
class GamepadSet {
  public:
    // The instance id given to the scripted pad (SDL's ids are never negative).
    static constexpr PadId kScriptedId = -2;

    // No pads.
    GamepadSet() = default;
    // Closes the live pads' handles.
    ~GamepadSet();
    GamepadSet(const GamepadSet&) = delete;
    GamepadSet& operator=(const GamepadSet&) = delete;

    // Our button number for an SDL controller button, or -1 when it has none.
    static int buttonFromSdl(int sdlButton);
    // The axis for a name ("LeftX", "TriggerRight", ...); false for an unknown name.
    static bool axisFromName(std::string_view name, PadAxis& out);

    // Clears this frame's button edges.
    void beginFrame();
    // Adds a pad; handle may be null (scripted). A second add of the same id is ignored.
    void add(PadId id, std::string name, SDL_GameController* handle);
    // Removes a pad (closing its handle); its held buttons give release edges.
    void remove(PadId id);
    // Closes and forgets every pad without edges, for shutdown.
    void clear();
    // True when a pad with this id is connected.
    bool has(PadId id) const;
    // A button change on one pad; ignored for unknown pads and numbers; a repeat gives no edge.
    void setButton(PadId id, int button, bool down);
    // An axis change on one pad, the value already in the axis's range.
    void setAxis(PadId id, PadAxis axis, float value);

    // True while any pad holds the button.
    bool held(int button) const;
    // True when the combined button went down this frame.
    bool down(int button) const;
    // True when the combined button went up this frame.
    bool up(int button) const;
    // True when any button went down this frame.
    bool anyDown() const { return downEdges_.any(); }
    // The axis of the pad pushed furthest, 0 with no pad.
    float axis(PadAxis axis) const;
    // One non-empty name per connected pad, in connection order.
    std::vector<std::string> names() const;
    // Number of connected pads.
    int count() const { return static_cast<int>(pads_.size()); }

  private:
    struct Pad {
        PadId id = 0;
        std::string name;
        SDL_GameController* handle = nullptr;
        std::bitset<kPadButtonCount> buttons;
        std::array<float, kPadAxisCount> axes{};
    };

    Pad* find(PadId id);
    std::bitset<kPadButtonCount> combined() const;
    void noteEdges(const std::bitset<kPadButtonCount>& before);
    static void close(Pad& pad);

    std::vector<Pad> pads_;
    std::bitset<kPadButtonCount> downEdges_;
    std::bitset<kPadButtonCount> upEdges_;
};

}  // namespace eng
