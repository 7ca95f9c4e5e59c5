#pragma once
// The look shared by every screen of the menu scene: colours and small builders for rectangles,
// labels, panels and buttons on a canvas laid out for a 1280x720 reference size.

#include "content/Palette.h"
#include "engine/core/FrameHost.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace eng {
class Button;
class Label;
class Slider;
}  // namespace eng

namespace content::menu {

inline constexpr glm::vec4 kNight{0.06f, 0.08f, 0.13f, 1.0f};
inline constexpr glm::vec4 kPanel{0.13f, 0.15f, 0.20f, 0.95f};
inline constexpr glm::vec4 kYellow = palette::kLaneYellow;
inline constexpr glm::vec4 kWhite = palette::kWhite;
// The road of the menu's backdrops.
inline constexpr glm::vec4 kRoad = palette::kAsphalt;
inline constexpr glm::vec4 kGo{0.20f, 0.70f, 0.30f, 1.0f};
inline constexpr glm::vec4 kStop{0.78f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.45f, 1.0f};

// A rectangle anchored at `anchor` of its parent (both anchors equal), of `size`, offset by
// `position` from the anchor.
eng::GameObject& element(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                         glm::vec2 anchor, glm::vec2 size, glm::vec2 position);

// A rectangle stretched over the whole parent.
eng::GameObject& fullScreen(eng::FrameHost& host, const char* name, eng::GameObject& parent);

// A shadowed label.
eng::Label& label(eng::FrameHost& host, const char* name, eng::GameObject& parent, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 position, std::string text, float fontSize,
                  glm::vec4 color = kWhite, bool bold = true);

// A coloured panel (an element with an image).
eng::GameObject& panel(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                       glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                       glm::vec4 color = kPanel);

// A button named `name` (the name the screen handlers dispatch on) with a centred caption.
eng::Button& button(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                    glm::vec2 anchor, glm::vec2 size, glm::vec2 position, std::string caption,
                    glm::vec4 color = kGo, float fontSize = 36);

// A loading bar: a dark track with a yellow fill growing from the left, centred at `position`
// of its parent; the boot screen's bar and the menu's ride loaders are the same bar.
eng::Slider& loadingBar(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                        glm::vec2 size, glm::vec2 position);

}  // namespace content::menu
