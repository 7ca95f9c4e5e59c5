#include "content/Content.h"

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/ride/RideScene.h"
#include "content/ride/bikes/CoreCrashShow.h"
#include "content/ride/bikes/CoreRideVoice.h"
#include "content/ride/cameras/CoreCrashView.h"
#include "content/sandbox/SandboxScene.h"
#include "content/sounds/SoundPresets.h"
#include "engine/core/ClassInfo.h"
#include "engine/ui/Label.h"
#include "game/boot/GDPRScript.h"
#include "game/boot/flowManager.h"
#include "game/garage/BIKESelection.h"
#include "game/menus/MainMenu.h"
#include "game/menus/RenderScaleSetting.h"
#include "game/menus/levelSelection.h"
#include "game/progress/TotalCoins.h"
#include "game/ride/RideClasses.h"

namespace content {

void setup(eng::SceneDirector& scenes) {
    // The game's sounds, for the sound controllers and the script's `sound NAME`.
    SoundPresets::install();
    // Scripts set the selected bike and read the ride's values before any ride scene exists.
    game::registerRideClasses();
    eng::registerClass<game::BIKESelection>();
    // The ride's looks and voice, for scripts that check them.
    eng::registerClass<CoreRideVoice>();
    eng::registerClass<CoreCrashShow>();
    eng::registerClass<CoreCrashView>();
    // The wallet shows its balance on a label.
    game::TotalCoins::setLabelText = [](eng::GameObject& o, const std::string& text) {
        if (auto* label = o.getComponent<eng::Label>()) label->text = text;
    };
    // Scripts read the boot's and the menus' values before those scenes exist.
    eng::registerClass<game::GDPRScript>();
    eng::registerClass<game::flowManager>();
    eng::registerClass<game::MainMenu>();
    eng::registerClass<game::levelSelection>();
    // The world is drawn at the resolution the player chose last time.
    game::RenderScaleSetting::applyStored();
    scenes.add("boot", 0, buildBootScene);
    scenes.add("MainMenu", 1, buildMenuScene, {"mainMenu"});
    scenes.add("highWayGameplay", 2, buildRideScene);
    scenes.add("logoSplash", 3, buildLogoSplashScene);
    scenes.add("sandbox", 100, buildSandboxScene);
}

}  // namespace content
