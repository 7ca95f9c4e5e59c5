#pragma once
// The keyboard's keys as the engine and the game know them, free of any window library. A key
// that types a character is that character's code point (letters lower case); every other key
// is its USB HID usage with bit 30 set. Replays store these numbers, so they never change. The
// window's events are translated to keys where they arrive (ControlInput), and the script names
// keys by the same names as the window system does ("Up", "W", "Space", "Escape", "F12", ...).

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

namespace keybits {
// Marks a key that types no character.
inline constexpr std::int32_t kNoCharacter = 1 << 30;
constexpr std::int32_t usage(std::int32_t hid) {
    return hid | kNoCharacter;
}
}  // namespace keybits

// A key; the named ones are those the engine and the game ask for, and any other key the
// keyboard has is a Key too (by its number).
enum class Key : std::int32_t {
    Unknown = 0,

    Backspace = '\b',
    Tab = '\t',
    Return = '\r',
    Escape = '\x1b',
    Space = ' ',
    Delete = '\x7f',

    Num0 = '0',
    Num1 = '1',
    Num2 = '2',
    Num3 = '3',
    Num4 = '4',
    Num5 = '5',
    Num6 = '6',
    Num7 = '7',
    Num8 = '8',
    Num9 = '9',

    A = 'a',
    B = 'b',
    C = 'c',
    D = 'd',
    E = 'e',
    F = 'f',
    G = 'g',
    H = 'h',
    I = 'i',
    J = 'j',
    K = 'k',
    L = 'l',
    M = 'm',
    N = 'n',
    O = 'o',
    P = 'p',
    Q = 'q',
    R = 'r',
    S = 's',
    T = 't',
    U = 'u',
    V = 'v',
    W = 'w',
    X = 'x',
    Y = 'y',
    Z = 'z',

    F1 = keybits::usage(58),
    F2 = keybits::usage(59),
    F3 = keybits::usage(60),
    F4 = keybits::usage(61),
    F5 = keybits::usage(62),
    F6 = keybits::usage(63),
    F7 = keybits::usage(64),
    F8 = keybits::usage(65),
    F9 = keybits::usage(66),
    F10 = keybits::usage(67),
    F11 = keybits::usage(68),
    F12 = keybits::usage(69),

    Insert = keybits::usage(73),
    Home = keybits::usage(74),
    PageUp = keybits::usage(75),
    End = keybits::usage(77),
    PageDown = keybits::usage(78),
    Right = keybits::usage(79),
    Left = keybits::usage(80),
    Down = keybits::usage(81),
    Up = keybits::usage(82),
    KeypadEnter = keybits::usage(88),

    LeftCtrl = keybits::usage(224),
    LeftShift = keybits::usage(225),
    LeftAlt = keybits::usage(226),
    RightCtrl = keybits::usage(228),
    RightShift = keybits::usage(229),
    RightAlt = keybits::usage(230),
};

// The key for a name such as "Up", "w", "Space", "Escape", "F12", any case; Key::Unknown for
// an unknown name.
Key keyFromName(std::string_view name);
// The key's name as keyFromName reads it ("Up", "W", "Space", ...); "" for Key::Unknown.
std::string keyName(Key key);

}  // namespace eng
