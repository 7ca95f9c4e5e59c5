#pragma once
// The named sounds of the program, supplied by the game: the engine synthesises and plays clips
// but knows no sound by name. The game's content adds its sounds at start-up; whoever plays one
// by name (the script's `sound NAME`, the game's sound controller) asks here. Each sound is
// rendered when asked for, so only what is played costs its synthesis.

#include "engine/audio/AudioClip.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SoundBank {
  public:
    // Renders one sound; the same samples on every call.
    using Maker = std::function<AudioClip()>;

    // Adds the sound `name` (replacing one of that name); `loop` for a sound made to loop
    // seamlessly.
    static void add(std::string name, Maker make, bool loop = false);
    // Every name added, in the order added.
    static std::vector<std::string> names();
    // True when a sound of that name was added.
    static bool has(std::string_view name);
    // The sound of that name, rendered afresh; nullopt (and a log line) for an unknown name.
    static std::optional<AudioClip> make(std::string_view name);
    // True for a sound added as a loop; false for an unknown name.
    static bool isLoop(std::string_view name);
};

}  // namespace eng
