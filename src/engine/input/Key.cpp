#include "engine/input/Key.h"

#include "engine/input/SdlKeys.h"

#include <SDL_keyboard.h>

#include <string>

namespace eng {

namespace {

// The engine's keys are SDL's key codes under names of their own: what SDL reports is a key
// as it stands, and a replay written with either plays with the other.
constexpr bool same(Key k, SDL_Keycode code) {
    return sdlKeycode(k) == code && keyFromSdl(code) == k;
}
static_assert(same(Key::Unknown, SDLK_UNKNOWN));
static_assert(same(Key::Backspace, SDLK_BACKSPACE) && same(Key::Tab, SDLK_TAB));
static_assert(same(Key::Return, SDLK_RETURN) && same(Key::Escape, SDLK_ESCAPE));
static_assert(same(Key::Space, SDLK_SPACE) && same(Key::Delete, SDLK_DELETE));
static_assert(same(Key::Num0, SDLK_0) && same(Key::Num9, SDLK_9));
static_assert(same(Key::A, SDLK_a) && same(Key::N, SDLK_n) && same(Key::Z, SDLK_z));
static_assert(same(Key::F1, SDLK_F1) && same(Key::F11, SDLK_F11) && same(Key::F12, SDLK_F12));
static_assert(same(Key::Insert, SDLK_INSERT) && same(Key::Home, SDLK_HOME));
static_assert(same(Key::PageUp, SDLK_PAGEUP) && same(Key::End, SDLK_END));
static_assert(same(Key::PageDown, SDLK_PAGEDOWN) && same(Key::KeypadEnter, SDLK_KP_ENTER));
static_assert(same(Key::Right, SDLK_RIGHT) && same(Key::Left, SDLK_LEFT));
static_assert(same(Key::Down, SDLK_DOWN) && same(Key::Up, SDLK_UP));
static_assert(same(Key::LeftCtrl, SDLK_LCTRL) && same(Key::LeftShift, SDLK_LSHIFT));
static_assert(same(Key::LeftAlt, SDLK_LALT) && same(Key::RightCtrl, SDLK_RCTRL));
static_assert(same(Key::RightShift, SDLK_RSHIFT) && same(Key::RightAlt, SDLK_RALT));

}  // namespace

Key keyFromName(std::string_view name) {
    if (name.empty()) return Key::Unknown;
    // SDL already ignores case for names of more than one letter, and lowers single letters.
    return keyFromSdl(SDL_GetKeyFromName(std::string(name).c_str()));
}

std::string keyName(Key key) {
    return SDL_GetKeyName(sdlKeycode(key));
}

}  // namespace eng
