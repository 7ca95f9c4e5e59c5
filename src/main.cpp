// Tarmac Comet: puts the engine and the game together.

#include "content/Content.h"
#include "content/HouseAds.h"
#include "engine/app/App.h"
#include "engine/app/GameWindow.h"
#include "engine/core/ValueText.h"
#include "game/ads/AdScriptCommands.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/SoakMonitor.h"
#include "game/cameras/BikeCamera.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/progress/TotalCoins.h"

#include <memory>

namespace {

// The autopilot rides from the start with --autopilot; a script switches it with
// `autopilot on|off` and reads `autopilot.frames` (frames ridden), `autopilot.presses` and
// `autopilot.ads` (scripted ads it closed).
void installAutopilot(eng::App& a) {
    auto pilot = std::make_shared<game::Autopilot>();
    auto on = std::make_shared<bool>(a.options().autopilot);
    a.addInputHook([&a, pilot, on] {
        if (*on) pilot->step(a.host(), a.input());
    });
    // Scripted ads it waits out are closed after the frame, where a replay plays the recorded
    // `ad close` back instead (so the autopilot leaves them alone then).
    pilot->record = [&a](std::string_view line) { a.recordCommand(line); };
    a.addFrameEndHook([&a, pilot, on] {
        if (*on && !a.replaying()) pilot->watchAds(a.host(), a.services());
    });
    a.script().addCommand(
        "autopilot",
        [&a, pilot, on](const eng::ScriptRunner::Call& c) {
            if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off"))
                throw eng::ScriptError{"usage: autopilot on|off"};
            const bool want = c.args[0] == "on";
            // Let go of what it holds at once, so the script's own input starts clean.
            if (*on && !want) a.queueInput([&a, pilot] { pilot->stop(a.input()); });
            *on = want;
        },
        "autopilot on|off");
    a.script().addTargets([pilot](std::string_view t) -> std::optional<std::string> {
        if (t == "autopilot.frames") return std::to_string(pilot->framesRidden);
        if (t == "autopilot.presses") return std::to_string(pilot->presses);
        if (t == "autopilot.runs") return std::to_string(pilot->runs);
        if (t == "autopilot.crashes") return std::to_string(pilot->crashes);
        if (t == "autopilot.lastRun") return eng::numberText(pilot->lastRunSeconds);
        if (t == "autopilot.seconds") return eng::numberText(pilot->secondsRidden);
        if (t == "autopilot.ads") return std::to_string(pilot->adsClosed);
        return std::nullopt;
    });
}

// `soak on` starts watching the session for the soak runs (scripts/soak); `soak.*` targets
// read what it saw: frames, seconds, runs, ended, endScreens, credited, ads, violations, last.
void installSoakMonitor(eng::App& a) {
    auto monitor = std::make_shared<std::unique_ptr<game::SoakMonitor>>();
    a.addFrameEndHook([&a, monitor] {
        if (*monitor) (*monitor)->check(a.host(), a.store(), a.services());
    });
    a.script().addCommand(
        "soak",
        [&a, monitor](const eng::ScriptRunner::Call& c) {
            if (c.args.size() != 1 || c.args[0] != "on") throw eng::ScriptError{"usage: soak on"};
            if (*monitor) return;
            *monitor = std::make_unique<game::SoakMonitor>(
                a.options().seed.value_or(1),
                [&a](std::string_view line) { a.recordCommand(line); });
        },
        "soak on");
    a.script().addTargets([monitor](std::string_view t) -> std::optional<std::string> {
        if (t.rfind("soak.", 0) != 0) return std::nullopt;
        const game::SoakMonitor* m = monitor->get();
        if (!m) return std::string("off");
        const std::string_view f = t.substr(5);
        if (f == "frames") return std::to_string(m->frames);
        if (f == "seconds") return eng::numberText(m->gameSeconds);
        if (f == "runs") return std::to_string(m->runs);
        if (f == "ended") return std::to_string(m->runsEnded);
        if (f == "endScreens") return std::to_string(m->endScreens);
        if (f == "credited") return std::to_string(m->coinsCredited);
        if (f == "ads") return std::to_string(m->adsFinished);
        if (f == "violations") return std::to_string(m->violations);
        if (f == "last") return m->lastViolation;
        return std::nullopt;
    });
}

}  // namespace

int main(int argc, char** argv) {
    eng::Options options;
    if (auto status = eng::parseOptions(argc, argv, options)) return *status;
    eng::App app(std::move(options));
    return app.run([](eng::App& a) {
        // Developer keys can wipe a player's progress: only with --dev.
        game::TotalCoins::devKeysEnabled = a.options().dev;
        game::BikeCamera::devKeysEnabled = a.options().dev;
        game::BIKESelection::devKeysEnabled = a.options().dev;
        // The end screen's third button keeps a picture of the run's end.
        game::EndScoreDisplayer::saveScreenshot = [&a](const std::string& path) {
            return a.window() && a.window()->saveScreenshot(path);
        };
        game::addAdScriptCommands(
            [&a](std::string name, game::AdScriptCommand command) {
                // Service answers and ads finished change the game between frames: a replay
                // keeps them.
                a.replayCommands.insert(name);
                a.script().addCommand(name, [command](const eng::ScriptRunner::Call& c) {
                    try {
                        command(c.args);
                    } catch (const std::runtime_error& e) {
                        throw eng::ScriptError{e.what()};
                    }
                });
            },
            a.services());
        content::setup(a.scenes());
        a.houseAdCreatives = content::houseAdCreatives;
        a.houseAdStyle = content::houseAdStyle();
        installAutopilot(a);
        installSoakMonitor(a);
        // The headless demo rides with the throttle open and reports the run.
        a.demoKeys = {"Up"};
        a.demoReadouts = {"GamePlayController.distanceTravelled", "GamePlayController.score",
                          "GamePlayController.speed", "playerBIKEControl.bikeFuel",
                          "GamePlayController.overTakes"};
        // What a replay keeps from the end of the session and checks when played back.
        a.replayChecks = {"scene",
                          "GamePlayController.score",
                          "GamePlayController.distanceTravelled",
                          "GamePlayController.collectedCoinsCounts",
                          "GamePlayController.overTakes",
                          "GamePlayController.isGameEnded",
                          "playerBIKEControl.bikeFuel",
                          "playerBIKEControl.thisPosition"};
    });
}
