#pragma once
// The ride scene "highWayGameplay" (build index 2). Its builder is split by concern, each part in
// its own file, so that the road and traffic, the HUD and the cameras can be tuned apart:
//   RideCore.cpp             the run director, the bike templates, light, sky and fog, the sound
//                            controller, the banner controller and the ad manager bring-up
//   world/RideWorld.cpp      the road, scenery, traffic, pickups, coins, dynamite and fuel
//   templates hud/RideHud.cpp          the HUD canvas, drive buttons, pause menu, end screen
//   objects cameras/RideCameras.cpp  the follow camera views and the first-person camera
//   headset/RideHeadset.cpp  headset mode's rig, canvases and switch
// The parts run in that order and share what they make through RideSceneContext.

#include "engine/core/FrameHost.h"
#include "engine/scenes/SceneDirector.h"
#include "game/ride/GamePlayController.h"

namespace game {
class SoundController;
class UIControl;
}  // namespace game

namespace content {

// Lane centres of the road, left to right (the first two carry oncoming traffic in two-way
// mode), and the bike's lateral limits.
inline constexpr float kLaneX[] = {-7.5f, -2.5f, 2.5f, 7.5f};
inline constexpr float kRoadHalfWidth = 12.0f;
inline constexpr float kBikeLimit = 10.0f;

// What the parts of the ride scene hand to each other.
struct RideSceneContext {
    eng::FrameHost& host;
    eng::GameObject* directorObject = nullptr;  // holds the GamePlayController
    game::GamePlayController* director = nullptr;
    eng::GameObject* hudCanvas = nullptr;  // the HUD's screen canvas, once RideHud made it
    game::BannerConroller* bannerConroller = nullptr;  // made by RideCore; the HUD may give it
                                                       // real overlay widgets
    game::SoundController* sound = nullptr;            // the scene's cue player, made by RideCore
    game::UIControl* hud = nullptr;                    // the HUD, once RideHud made it
};

// Each part of the scene; see the list above.
void buildRideCore(RideSceneContext& ctx);
void buildRideWorld(RideSceneContext& ctx);
void buildRideHud(RideSceneContext& ctx);
void buildRideCameras(RideSceneContext& ctx);
// Headset mode's rig, canvases and switch, after the parts above.
void buildRideHeadset(RideSceneContext& ctx);

// The builder registered with the scene director.
void buildRideScene(eng::SceneBuild& build);

}  // namespace content
