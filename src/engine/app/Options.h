#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Options {
    // The longest headless demo, game seconds (a day).
    static constexpr double kMaxDemoSeconds = 86400;

    bool headless = false;   // no window, no sound device
    bool offscreen = false;  // draw with no display (SDL's offscreen driver)
    bool demo = false;       // the headless demo ride
    bool dev = false;        // developer keys
    bool editor = false;     // behave as the development editor
    bool offline = false;    // no network
    bool autopilot = false;  // the autopilot rides
    bool fullscreen = false;
    bool localServices = false;  // the player's own services even when a script runs
    std::optional<std::uint64_t> seed;
    std::string dataDir;          // empty: the user's data folder
    double frameDt = 1.0 / 60.0;  // headless: real seconds a frame
    std::string scene;            // start scene (name or build index)
    std::string script;           // script file, "-" for standard input
    std::string audio;            // "", "device", "silent" or "wave:FILE"
    std::string record;           // replay file to write
    std::string replay;           // replay file to play
    std::string logLevel = "warn";
    double demoSeconds = 20;
    std::optional<double> renderScale;  // the 3D views' share of the window (else the stored)
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --width or --height on the command line (else the last size)
};

// Parses the command line. Returns an exit code when the program should stop at once
// (help asked for, or a bad option, already reported), nullopt to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace eng
