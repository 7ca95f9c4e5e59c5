// These tests build the game's scenes and sound controllers without the program's start-up, so
// they hand the game's sounds to the engine's sound bank themselves, as content::setup does.

#include "content/sounds/SoundPresets.h"

namespace {

[[maybe_unused]] const bool kSoundsInstalled = [] {
    content::SoundPresets::install();
    return true;
}();

}  // namespace
