#pragma once
// The widgets the ride's canvases are made of (the HUD and the headset canvases): rectangles,
// panels, labels, buttons that hand their object to the HUD's click handler, and bar gauges.

#include "engine/core/FrameHost.h"
#include "engine/ui/Label.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace eng {
class Button;
class Image;
class Slider;
}  // namespace eng

namespace game {
class UIControl;
}  // namespace game

namespace content {

// The colours a canvas's widgets are drawn in.
struct HudStyle {
    glm::vec4 button;  // button faces
    glm::vec4 text;    // button captions
    glm::vec4 track;   // the empty part of a bar gauge
};

// Builds a canvas's widgets under one host.
class HudBuilder {
  public:
    HudBuilder(eng::FrameHost& host, HudStyle style) : host_(host), style_(style) {}

    // An element with a layout rectangle anchored at `anchor` (pivot the same).
    eng::GameObject& element(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position);
    // An element that fills its parent.
    eng::GameObject& fill(const std::string& name, eng::GameObject& parent);
    // A plain background rectangle that lets the pointer through.
    eng::Image& panel(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                      glm::vec2 size, glm::vec2 position, glm::vec4 color);
    // A shadowed label; `align` places the text in its rectangle.
    eng::Label& label(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                      glm::vec2 size, glm::vec2 position, std::string text, float fontSize,
                      glm::vec4 color, bool bold,
                      eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
    // A button that hands its own object to the HUD's click handler.
    eng::Button& button(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position, const std::string& text, float fontSize,
                        game::UIControl* hud);
    eng::Button& button(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position, const std::string& text, float fontSize,
                        game::UIControl& hud) {
        return button(name, parent, anchor, size, position, text, fontSize, &hud);
    }
    // A horizontal bar gauge over 0..max: a track and a fill that follows the value.
    eng::Slider& bar(const std::string& name, eng::GameObject& parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position, glm::vec4 color, float max);

  protected:
    eng::FrameHost& host_;
    HudStyle style_;
};

}  // namespace content
