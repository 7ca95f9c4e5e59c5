// Runs without a player: a script read from a file or standard input, or the timed demo.

#include "engine/app/App.h"

#include <cmath>
#include <fstream>
#include <iostream>

namespace eng {

// A script named "-" comes from standard input. A file that cannot be opened gives status 2 before
// a command has run; otherwise the runner's own result is the status, which runReplay also uses
// for a script that follows playback.
int App::runScript() {
    if (options_.script == "-") return script_->run(std::cin);
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "cannot read script '" << options_.script << "'\n";
        return 2;
    }
    return script_->run(in);
}

int App::runDemo() {
    const double dt = options_.frameDt;
    // Rounding up covers the whole time asked for: 1 s at a dt of 0.3 makes 4 frames, not 3.
    const auto frames = static_cast<long>(std::ceil(options_.demoSeconds / dt));
    std::cout << "Tarmac Comet demo: " << options_.demoSeconds << " s in scene '"
              << host_->sceneName() << "'\n";
    for (const auto& name : options_.autopilot ? std::vector<std::string>{} : demoKeys) {
        Key k = ControlInput::keyFromName(name);
        queueInput([this, k] { input_->scriptKey(k, true); });
    }
    // The minimum of 1 keeps the modulo below from dividing by zero: a dt of 1/60 gives a line
    // every 60 frames, while a dt of 3 would round to 0.
    long perSecond = std::max(1L, static_cast<long>(std::lround(1.0 / dt)));
    for (long i = 0; i < frames && !quit_; ++i) {
        frame(dt);
        if ((i + 1) % perSecond != 0) continue;
        std::cout << "t=" << std::lround(host_->clock().unscaledTime)
                  << "s scene=" << host_->sceneName();
        for (const auto& target : demoReadouts) {
            auto v = script_->read(target);
            if (!v) continue;
            auto dot = target.rfind('.');
            std::cout << ' ' << (dot == std::string::npos ? target : target.substr(dot + 1)) << '='
                      << *v;
        }
        std::cout << '\n' << std::flush;
    }
    return 0;
}

}  // namespace eng
