#pragma once
// The window edge of the keys: SDL's key codes as the engine's keys and back. Only the engine's
// window-facing code (and its tests) includes this.

#include "engine/input/Key.h"

#include <SDL_keycode.h>

namespace eng {

// The engine's key for an SDL key code (the same number, see Key.h).
constexpr Key keyFromSdl(SDL_Keycode code) {
    return static_cast<Key>(code);
}

// The SDL key code of a key.
constexpr SDL_Keycode sdlKeycode(Key key) {
    return static_cast<SDL_Keycode>(key);
}

}  // namespace eng
