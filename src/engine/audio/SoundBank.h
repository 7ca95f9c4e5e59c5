#pragma once
// The named sounds of the program, supplied by the game: the engine synthesises and plays clips
// but knows no sound by name. The game's content adds its sounds at start-up; whoever plays one
// by name (the script's `sound NAME`, the game's sound controller) asks here. Each sound is
// rendered once for the process, when first needed: a sound added with its shape (rate,
// channels, length) is handed out as a deferred clip at once, so a silent output, which only
// times its voices, never synthesises anything, and renderInBackground() can make all of them
// on a worker thread before anyone plays them.

#include "engine/audio/AudioClip.h"
#include "engine/core/BackgroundWork.h"

#include <cstddef>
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
    // What a sound will be once rendered: the rate, the channels and the number of frames.
    struct Shape {
        int sampleRate = AudioClip::kDefaultSampleRate;
        int channels = 1;
        std::size_t frames = 0;
    };

    // Adds the sound `name` (replacing one of that name); `loop` for a sound made to loop
    // seamlessly. Without a shape, clip() renders it the moment it is first asked for.
    static void add(std::string name, Maker make, bool loop = false);
    // The same for a sound whose shape is known before it is rendered: clip() hands out a
    // deferred clip and the samples are made when first read.
    static void add(std::string name, Maker make, bool loop, Shape shape);
    // Every name added, in the order added.
    static std::vector<std::string> names();
    // True when a sound of that name was added.
    static bool has(std::string_view name);
    // The sound of that name, rendered afresh; nullopt (and a log line) for an unknown name.
    static std::optional<AudioClip> make(std::string_view name);
    // The process's one clip of that name, shared by every player (deferred when its shape was
    // given); null (and a log line) for an unknown name.
    static AudioClipPtr clip(std::string_view name);
    // True for a sound added as a loop; false for an unknown name.
    static bool isLoop(std::string_view name);
    // Starts a worker thread (where the platform has threads; otherwise nothing starts and
    // each sound is made when it is first asked for) that renders every sound added so far with its
    // shape that is not rendered yet, the shortest first. A player asking for one meanwhile gets it
    // as soon as it is made (or makes it itself, if the worker has not reached it). Dropping the
    // thread asks it to stop after the sound in hand and waits for it.
    static BackgroundWork renderInBackground();
};

}  // namespace eng
