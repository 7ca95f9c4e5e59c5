#pragma once
// The parts the ride's headset builder (RideHeadset.cpp) puts together: the headset canvases'
// colours and widgets, and one builder a canvas (RideHeadsetPanels.cpp). RideHeadset.cpp calls
// them in a fixed order, so the objects, their names and their order of creation stay put.

#include "content/Palette.h"
#include "content/ride/hud/HudWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/HeadsetRig.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

namespace game {
class UIControl;
}  // namespace game

namespace content {
class HeadsetReadouts;
}  // namespace content

namespace content::headset {

using glm::vec2;
using glm::vec4;

// The headset canvases' colours: the ride's, with panels a little more solid against the
// world behind them, and gauges and buttons of their own.
inline constexpr vec4 kPanel = palette::withAlpha(palette::kRideInk, 0.72f);
// The boxes of the run-over and level-up panels.
inline constexpr vec4 kBox = palette::withAlpha(palette::kRideInk, 0.88f);
inline constexpr vec4 kText = palette::kWhite;
inline constexpr vec4 kCaption = palette::kRideCaption;
inline constexpr vec4 kButton{0.16f, 0.45f, 0.85f, 0.95f};
inline constexpr vec4 kTrack{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr vec4 kFuel{0.95f, 0.70f, 0.20f, 1.0f};
inline constexpr vec4 kNitro{0.30f, 0.75f, 1.0f, 1.0f};
inline constexpr vec4 kGold = palette::kCoinGold;

// The headset cameras' vertical field of view, degrees.
inline constexpr float kHeadsetFov = 80.0f;
// Headset canvases: canvas units per metre.
inline constexpr float kUnitsPerMetre = 400.0f;

// The headset canvases' widgets: the HUD's, with panels returned as objects, labels always bold
// and buttons that light up under the gaze.
class HeadsetBuilder : public HudBuilder {
  public:
    HeadsetBuilder(eng::FrameHost& host, game::UIControl* hud)
        : HudBuilder(host, {kButton, kText, kTrack}), hud_(hud) {}

    eng::GameObject& panel(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                           vec2 position, vec4 color = kPanel) {
        return HudBuilder::panel(name, parent, anchor, size, position, color).gameObject();
    }
    eng::Label& label(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                      vec2 position, std::string text, float fontSize, vec4 color = kText,
                      eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
        return HudBuilder::label(name, parent, anchor, size, position, std::move(text), fontSize,
                                 color, true, align);
    }
    // A gaze button that hands its object to the HUD's click handler (which acts on the name).
    eng::Button& button(const std::string& name, eng::GameObject& parent, vec2 anchor, vec2 size,
                        vec2 position, const std::string& text, float fontSize) {
        auto& b = HudBuilder::button(name, parent, anchor, size, position, text, fontSize, hud_);
        b.colors.highlighted = {1.25f, 1.25f, 1.25f, 1.0f};  // the gaze is on it
        return b;
    }

  private:
    game::UIControl* hud_;
};

// The read-outs, low in front of the rider; what they copy from the HUD goes to `readouts`.
void buildHeadsetDash(HeadsetBuilder& ui, eng::HeadsetRig& rig, eng::GameObject& vrUI,
                      game::UIControl* hud, HeadsetReadouts& readouts);
// The gaze pause button, up and to the right.
void buildHeadsetPause(HeadsetBuilder& ui, eng::HeadsetRig& rig, eng::GameObject& vrUI);
// The run-over panel, hidden; it shows the run's score when it comes up.
eng::GameObject& buildHeadsetRunOver(HeadsetBuilder& ui, eng::HeadsetRig& rig,
                                     eng::GameObject& vrUI);
// The level-up panel, hidden.
eng::GameObject& buildHeadsetLevelUp(HeadsetBuilder& ui, eng::HeadsetRig& rig,
                                     eng::GameObject& vrUI);

}  // namespace content::headset
