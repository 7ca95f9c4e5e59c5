// Highway Rider: puts the engine and the game together.

#include "content/Content.h"
#include "engine/app/App.h"
#include "engine/app/GameWindow.h"
#include "game/ads/AdScriptCommands.h"
#include "game/cameras/BikeCamera.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/progress/TotalCoins.h"

int main(int argc, char** argv) {
    eng::Options options;
    if (auto status = eng::parseOptions(argc, argv, options)) return *status;
    eng::App app(std::move(options));
    return app.run([](eng::App& a) {
        // Developer keys can wipe a player's progress: only with --dev.
        game::TotalCoins::devKeysEnabled = a.options().dev;
        game::BikeCamera::devKeysEnabled = a.options().dev;
        // The end screen's third button keeps a picture of the run's end.
        game::EndScoreDisplayer::saveScreenshot = [&a](const std::string& path) {
            return a.window() && a.window()->saveScreenshot(path);
        };
        game::addAdScriptCommands(
            [&a](std::string name, game::AdScriptCommand command) {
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
        // The headless demo rides with the throttle open and reports the run.
        a.demoKeys = {"Up"};
        a.demoReadouts = {"GamePlayController.distanceTravelled", "GamePlayController.score",
                          "GamePlayController.speed", "playerBIKEControl.bikeFuel",
                          "GamePlayController.overTakes"};
    });
}
