/*
 * Builds keyboard, mouse and finger events as plain SDL_Event values, which a test passes straight
 * to the input's event handler. Nothing goes through SDL's own queue.
 */
#pragma once
// Builders of the SDL events a live session would feed, so tests can drive the live path
// without a window.

#include "engine/input/SdlKeys.h"

#include <SDL.h>

#include <cstring>

namespace eng::test {

inline SDL_Event keyEvent(eng::Key k, bool down, bool repeat = false) {
    SDL_Event e;
    // SDL_Event is a union, so clearing it whole leaves no stray bytes in fields that are not set
    // below.
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // Only the keycode is filled in; the scancode stays zero.
    e.key.keysym.sym = sdlKeycode(k);
    return e;
}

inline SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

inline SDL_Event mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, and the event
// type is passed in directly.
inline SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace eng::test
