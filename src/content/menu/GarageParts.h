#pragma once
// The parts the garage's builder (GarageScreens.cpp) puts together: the garage's colours and
// small widgets (GarageWidgets.cpp), the showcase stage (GarageShowcase.cpp), the upgrade view
// (GarageUpgradeView.cpp), the purchase, coin and video dialogs (GarageDialogs.cpp) and the two
// coin screens (GarageCoinScreens.cpp). GarageScreens.cpp calls them in a fixed order, so the
// objects, their names and their order of creation stay put.

#include "content/menu/MenuStyle.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace game {
class BIKESelection;
class BikeSelectionPanel;
}  // namespace game

namespace content::menu::garage {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The stages stand far apart and far outside the scene camera's reach.
inline constexpr vec3 kShowcaseOrigin{3000.0f, 0.0f, 0.0f};
inline constexpr vec3 kCoinPacksOrigin{3000.0f, 500.0f, 0.0f};
inline constexpr vec3 kPromotionOrigin{3000.0f, 1000.0f, 0.0f};
// Where the showcase bike comes from, first stops and comes to rest (on the turntable).
inline constexpr vec3 kFirstPosition{-16.0f, 0.12f, 0.9f};
inline constexpr vec3 kParkPosition{-1.3f, 0.12f, 0.9f};
inline constexpr vec3 kLastParkPosition{0.5f, 0.12f, 0.0f};

inline constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr vec4 kCard{0.10f, 0.12f, 0.17f, 0.88f};
inline constexpr vec4 kBlue{0.22f, 0.45f, 0.85f, 1.0f};
inline constexpr vec4 kOrange{0.92f, 0.52f, 0.12f, 1.0f};
inline constexpr vec4 kGold{0.86f, 0.64f, 0.10f, 1.0f};
inline constexpr vec4 kSoftText{0.80f, 0.84f, 0.92f, 1.0f};
inline constexpr vec4 kGreyText{0.55f, 0.58f, 0.66f, 1.0f};

// Calls `f` when the button is clicked.
void onClick(eng::Button& b, std::function<void()> f);
// Makes `first` the button a menu's keys start on.
void focusFirst(eng::GameObject& screen, eng::Button& first);
// Shows or hides `o`, if there is one.
void show(eng::GameObject* o, bool on);
// A left-aligned label.
eng::Label& leftLabel(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 anchor,
                      vec2 size, vec2 position, std::string text, float fontSize,
                      vec4 color = kWhite, bool bold = true);
// A coin icon on the canvas.
eng::Image& coinIcon(eng::FrameHost& host, eng::GameObject& parent, vec2 anchor, vec2 size,
                     vec2 position, int coins = 1);

// A modal dialog: a dimmed full-screen catch-all (the returned object, shown and hidden as the
// dialog) holding a centred card.
struct Dialog {
    eng::GameObject* root;
    eng::GameObject* card;
};
Dialog dialog(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 size);

// The 3D showcase stage with one display bike a model (the selected one shown), hidden.
eng::GameObject& buildShowcase(eng::FrameHost& host, std::vector<eng::Ref<eng::GameObject>>& bikes);

// The upgrade view over `garage`, opened by `upgradeButton`: its three stat rows' price labels
// and the first row's panel.
struct UpgradeView {
    eng::Label* prices[3] = {};
    game::BikeSelectionPanel* firstPanel = nullptr;
};
UpgradeView buildUpgradeView(eng::FrameHost& host, eng::GameObject& garage,
                             game::BIKESelection& selection, eng::Button& upgradeButton);

// The purchase popup and its acknowledgement; returns the popup.
eng::GameObject& buildPurchaseDialogs(eng::FrameHost& host, eng::GameObject& garage,
                                      eng::Button& buyButton, eng::Button& playButton);

// The not-enough-coins dialog and its two buttons.
struct ShortOfCoins {
    eng::GameObject* root = nullptr;
    eng::Button* close = nullptr;
    eng::Button* freeCoins = nullptr;
};
ShortOfCoins buildShortOfCoins(eng::FrameHost& host, eng::GameObject& garage);

// The rewarded-video panel; returns its dialog.
eng::GameObject& buildRewardVideo(eng::FrameHost& host, eng::GameObject& garage);

// The coin packs and the free-coins promotion, 3D stages hit by rays, hidden.
eng::GameObject& buildCoinPacks(eng::FrameHost& host, eng::GameObject& garage);
eng::GameObject& buildPromotion(eng::FrameHost& host, eng::GameObject& garage,
                                eng::GameObject& priceTag);

}  // namespace content::menu::garage
