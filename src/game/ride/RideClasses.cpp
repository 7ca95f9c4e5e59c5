/*
 * Hands the ride's component types to the engine's class registry in a single call. The list
 * reaches beyond the ride folder to the audio, camera, HUD, menu and headset classes that the ride
 * works with. It creates no component and keeps no state of its own.
 */
#include "game/ride/RideClasses.h"

#include "engine/core/ClassInfo.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/BikeCamera.h"
#include "game/cameras/CameraModes.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/hud/NitrousIndicator.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/menus/levelSelection.h"
#include "game/ride/CloseCall.h"
#include "game/ride/Destroyer.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/GenerateRM.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/ride/RoadGenerator.h"
#include "game/ride/coinControl.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/scrollUv.h"
#include "game/ride/skyFollow.h"
#include "game/ride/trafficCar.h"
#include "game/ride/uvscro.h"
#include "game/vr/vrConfig.h"

namespace game {

// Each type is named as a template argument, so a class added here also needs its header included
// above.
void registerRideClasses() {
    eng::registerClass<playerBIKEControl>();
    eng::registerClass<GamePlayController>();
    eng::registerClass<btnRace>();
    eng::registerClass<UIControl>();
    eng::registerClass<NitrousIndicator>();
    eng::registerClass<SoundController>();
    // BIKECamera and BikeCamera, registered two lines further down, are separate classes whose
    // names differ only in case, so neither line repeats the other.
    eng::registerClass<BIKECamera>();
    eng::registerClass<CameraModes>();
    eng::registerClass<BikeCamera>();
    eng::registerClass<EndScoreDisplayer>();
    eng::registerClass<coinControl>();
    eng::registerClass<levelSelection>();
    eng::registerClass<vrConfig>();
    // The road, scenery and traffic.
    eng::registerClass<RoadGenerator>();
    eng::registerClass<GenerateRM>();
    eng::registerClass<skyFollow>();
    eng::registerClass<scrollUv>();
    eng::registerClass<uvscro>();
    eng::registerClass<trafficCar>();
    eng::registerClass<JustOneHeavyVechileOnScene>();
    eng::registerClass<CloseCall>();
    eng::registerClass<Destroyer>();
}

}  // namespace game
