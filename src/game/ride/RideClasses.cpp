#include "game/ride/RideClasses.h"

#include "engine/core/ClassInfo.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/CameraModes.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/menus/levelSelection.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/coinControl.h"
#include "game/ride/playerBIKEControl.h"
#include "game/vr/vrConfig.h"

namespace game {

void registerRideClasses() {
    eng::registerClass<playerBIKEControl>();
    eng::registerClass<GamePlayController>();
    eng::registerClass<btnRace>();
    eng::registerClass<UIControl>();
    eng::registerClass<NitrousIndicator>();
    eng::registerClass<SoundController>();
    eng::registerClass<BIKECamera>();
    eng::registerClass<CameraModes>();
    eng::registerClass<coinControl>();
    eng::registerClass<levelSelection>();
    eng::registerClass<vrConfig>();
}

}  // namespace game
