#pragma once
// The parts the ride's HUD builder (RideHud.cpp) puts together, one panel a function, each
// concern in a file of its own:
//   RideHudDriveControls.cpp  the world-space drive buttons in front of the ride camera
//   RideHudReadouts.cpp       fuel, score, distance, speedometer, nitrous, the overtake message,
//                             the low-fuel warning, and the pause and camera buttons
//   RideHudPauseMenus.cpp     the pause menu and the headset pause menu
//   RideHudEndScreen.cpp      the end-of-run screen
//   RideHudOverlays.cpp       the loading overlay and the banner's hold overlay
// RideHud.cpp calls them in a fixed order: the objects they make, their names and their order
// of creation are what scripts and replays meet.

#include "content/Palette.h"
#include "content/ride/RideScene.h"
#include "content/ride/hud/HudWidgets.h"

#include <glm/vec4.hpp>
#include <memory>

namespace eng {
class Canvas;
class MeshRenderer;
class Texture;
}  // namespace eng

namespace content {
class HudDriveButtons;
}  // namespace content

namespace content::ridehud {

// The HUD's colours.
inline constexpr glm::vec4 kPanel = palette::withAlpha(palette::kRideInk, 0.62f);
// The pause menus' boxes: solid, so the read-outs behind them do not show through their text.
inline constexpr glm::vec4 kMenuBox = palette::kRideInk;
inline constexpr glm::vec4 kText = palette::kWhite;
inline constexpr glm::vec4 kCaption = palette::kRideCaption;
inline constexpr glm::vec4 kGold = palette::kCoinGold;
inline constexpr glm::vec4 kFuel{1.0f, 0.62f, 0.10f, 1.0f};
inline constexpr glm::vec4 kNitro{0.25f, 0.75f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTrack{1.0f, 1.0f, 1.0f, 0.15f};
inline constexpr glm::vec4 kAlert{0.85f, 0.10f, 0.08f, 0.88f};
inline constexpr glm::vec4 kButton{0.16f, 0.22f, 0.30f, 0.92f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};

// The world-space drive buttons and the pictures they switch between.
struct DriveControls {
    eng::GameObject* gameplayBtn = nullptr;     // the rig that keeps them in front of the camera
    HudDriveButtons* rig = nullptr;             // its placing component
    eng::GameObject* controlButtons = nullptr;  // the buttons' parent
    eng::MeshRenderer* brake = nullptr;
    eng::MeshRenderer* nitro = nullptr;
    eng::MeshRenderer* race = nullptr;
    std::shared_ptr<eng::Texture> released;
    std::shared_ptr<eng::Texture> pressed;
};
DriveControls buildDriveControls(eng::FrameHost& host);

// The read-outs on the HUD canvas `root`; `wave` is the nitrous screen glow the nitrous gauge
// switches. Returns the low-fuel warning, which the run director shows and hides.
eng::GameObject& buildReadouts(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud,
                               eng::GameObject& wave);

// The pause menu and the headset pause menu (headset mode switches to the normal canvas to use
// it), both hidden, handed to the HUD.
void buildPauseMenus(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud);

// The end-of-run screen, hidden; returned for the run director.
eng::GameObject& buildEndScreen(eng::FrameHost& host, HudBuilder& ui, eng::GameObject& root,
                                game::UIControl& hud);

// The loading overlay, hidden, handed to the HUD.
void buildLoadingOverlay(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud);

// The hold overlay the banner controller shows before ads, with the banner's place on the HUD.
void buildBannerHold(RideSceneContext& ctx, HudBuilder& ui, eng::GameObject& root,
                     const eng::Canvas& canvas, game::UIControl& hud);

}  // namespace content::ridehud
