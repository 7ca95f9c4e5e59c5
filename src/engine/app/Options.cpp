#include "engine/app/Options.h"

#include <CLI/CLI.hpp>

namespace eng {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Tarmac Comet: an endless-highway motorbike game"};
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    cli.add_flag("--offscreen", o.offscreen, "Draw with no display (offscreen GL)");
    cli.add_flag("--demo", o.demo, "Run the demo ride (headless: prints progress)");
    cli.add_option("--demo-seconds", o.demoSeconds, "Length of the headless demo in game seconds");
    cli.add_flag("--dev", o.dev, "Enable the developer keys");
    cli.add_flag("--editor", o.editor, "Behave as the development editor");
    cli.add_flag("--offline", o.offline, "Act as if there were no network");
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot ride");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_flag("--local-services", o.localServices,
                 "Use the local ad, consent and game services even in a script run");
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Random seed (headless default: 1)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store");
    cli.add_option("--frame-dt", o.frameDt, "Headless: real seconds per frame")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--scene", o.scene, "Scene to start in (name or build index)");
    cli.add_option("--script", o.script, "Script to run ('-' reads standard input)");
    cli.add_option("--audio", o.audio, "Sound output: device, silent or wave:FILE");
    cli.add_option("--record", o.record, "Write a replay of this session to FILE");
    cli.add_option("--replay", o.replay, "Play back a replay FILE");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off");
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 16384));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 16384));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOpt) o.seed = seed;
    o.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    return std::nullopt;
}

}  // namespace eng
