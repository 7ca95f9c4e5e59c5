#pragma once
// One change that reached the input from outside the game: a key, the pointer, a touch, a named
// axis, a gamepad, the accelerometer, the head pose or the window size. Live SDL events and the
// script both end up as these, so a session's input can be written down and played back exactly.

#include <cstdint>
#include <string>

namespace eng {

struct InputOp {
    // What changed, and which fields carry it.
    enum class Kind {
        Key,            // code: key, down
        PointerMove,    // x, y: position; z, w: motion; touch: makes a touch
        PointerButton,  // code: button, down, touch
        TouchPress,     // source, finger: the SDL touch source; x, y: position
        TouchMove,      // as TouchPress
        TouchRelease,   // as TouchPress
        Axis,           // name, x: a virtual axis value
        PadAdd,         // code: pad id, name
        PadRemove,      // code: pad id
        PadButton,      // code: pad id, button, down
        PadAxis,        // code: pad id, button: axis number, x: value
        Accel,          // x, y, z: a scripted accelerometer reading, g
        Head,           // x: yaw, y: pitch, degrees
        WindowSize,     // code: width, button: height
    };

    Kind kind = Kind::Key;
    std::int64_t code = 0;
    int button = 0;
    bool down = false;
    bool touch = false;
    std::int64_t source = 0;
    std::int64_t finger = 0;
    float x = 0, y = 0, z = 0, w = 0;
    std::string name;
};

}  // namespace eng
