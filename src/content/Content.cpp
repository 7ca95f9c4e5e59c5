#include "content/Content.h"

#include "content/menu/MenuScene.h"
#include "content/ride/CoreBootToRide.h"
#include "content/ride/RideScene.h"
#include "content/sandbox/SandboxScene.h"
#include "engine/core/ClassInfo.h"
#include "engine/ui/Label.h"
#include "game/progress/BIKESelection.h"
#include "game/progress/TotalCoins.h"
#include "game/ride/RideClasses.h"

namespace content {

void setup(eng::SceneDirector& scenes) {
    // Scripts set the selected bike and read the ride's values before any ride scene exists.
    game::registerRideClasses();
    eng::registerClass<game::BIKESelection>();
    // The wallet shows its balance on a label.
    game::TotalCoins::setLabelText = [](eng::GameObject& o, const std::string& text) {
        if (auto* label = o.getComponent<eng::Label>()) label->text = text;
    };
    // The boot scene goes straight to the menu until the start-up flow is built.
    scenes.add("boot", 0, [](eng::SceneBuild& b) { CoreBootToRide::buildSceneTo(b, "MainMenu"); });
    scenes.add("MainMenu", 1, buildMenuScene, {"mainMenu"});
    scenes.add("highWayGameplay", 2, buildRideScene);
    scenes.add("sandbox", 100, buildSandboxScene);
}

}  // namespace content
