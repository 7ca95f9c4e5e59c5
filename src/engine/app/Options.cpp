/*
 * Turns the command line into an Options record, or into an exit code when the program should
 * stop. Apart from the seed, each switch is bound straight to a field, so CLI11 fills the record
 * while parsing and a field keeps its default when its switch is absent. Validators look at the
 * raw text before conversion and refuse values the field's type alone would let through. For the
 * seed and the window size, whether they were given matters as well as their value, so they are
 * settled after parsing.
 */
#include "engine/app/Options.h"

#include "engine/core/ValueText.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace eng {

namespace {

// A number from `lo` to `hi`. CLI11's own range lets NaN through (it fails both comparisons),
// and infinities and values past a double's range would reach the program's conversions.
CLI::Validator finiteRange(double lo, double hi) {
    // The range text is built once and copied into the check; it serves both the error message and
    // the help, as in "0.25 to 1".
    std::ostringstream words;
    words << lo << " to " << hi;
    const std::string range = words.str();
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            auto n = parseNumber(text);
            if (!n) return "Value " + text + " is not a number";
            // Written as a negated "inside" test: the plain form, *n < lo || *n > hi, would be
            // false for NaN and accept it.
            if (!(*n >= lo && *n <= hi)) return "Value " + text + " not in range " + range;
            return {};
        },
        range);
}

// Some text: an empty name is no folder at all.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        // CLI11 takes an empty result as accepted. The check runs only when the switch is given,
        // so leaving it out still keeps the empty default.
        return text.empty() ? "an empty name was given; name a folder" : std::string();
    },
    "");

// A script file, or '-' for standard input; a folder would read as an empty script.
const CLI::Validator kScriptFile(
    [](std::string& text) -> std::string {
        if (text.empty())
            return "an empty name was given; name a script file, or - for "
                   "standard input";
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as no folder instead of
        // throwing, so a missing file passes here.
        if (text != "-" && std::filesystem::is_directory(text, ec))
            return "'" + text + "' is a folder, not a script file";
        return {};
    },
    "");

}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Tarmac Comet: an endless-highway motorbike game"};
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    cli.add_flag("--offscreen", o.offscreen, "Draw with no display (offscreen GL)");
    cli.add_flag("--demo", o.demo, "Run the demo ride (headless: prints progress)");
    cli.add_option("--demo-seconds", o.demoSeconds, "Length of the headless demo in game seconds")
        ->check(finiteRange(0, Options::kMaxDemoSeconds));
    cli.add_flag("--dev", o.dev, "Enable the developer keys");
    cli.add_flag("--editor", o.editor, "Behave as the development editor");
    cli.add_flag("--offline", o.offline, "Act as if there were no network");
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot ride");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_flag("--local-services", o.localServices,
                 "Use the local ad, consent and game services even in a script run");
    // Held apart from `o` because --seed 0 must stay different from no seed at all.
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Random seed (headless default: 1)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store")->check(kNotEmpty);
    cli.add_option("--frame-dt", o.frameDt, "Headless: real seconds per frame")
        ->check(finiteRange(0.0001, 1.0));
    cli.add_option("--render-scale", o.renderScale,
                   "Draw the world at this share of the window's resolution, 0.25 to 1 "
                   "(for this run; the settings screen keeps one)")
        ->check(finiteRange(0.25, 1.0));
    cli.add_option("--scene", o.scene, "Scene to start in (name or build index)");
    cli.add_option("--script", o.script, "Script to run ('-' reads standard input)")
        ->check(kScriptFile);
    cli.add_option("--audio", o.audio, "Sound output: device, silent or wave:FILE");
    cli.add_option("--record", o.record, "Write a replay of this session to FILE");
    cli.add_option("--replay", o.replay, "Play back a replay FILE");
    // The match is case-sensitive: "warn" is accepted, "WARN" is refused.
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 16384));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 16384));
    try {
        // Help and errors both arrive as exceptions. `o` may then be partly filled, so use it only
        // after nullopt.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is not an error; every malformed command line ends with status 2.
        const int status = cli.exit(e);
        return status == 0 ? 0 : 2;
    }
    if (*seedOpt) o.seed = seed;
    // Counts the switches instead of comparing values, so --width 1280, equal to the default,
    // still counts as given.
    o.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    return std::nullopt;
}

}  // namespace eng
