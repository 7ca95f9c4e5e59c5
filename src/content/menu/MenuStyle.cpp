/*
 * Builds the canvas widgets of the menu scene by stacking builders on each other: each makes its
 * object through element, directly or by way of another builder, and then adds its own components.
 * Placement is thus decided in one spot, and a change to element moves everything. The objects
 * belong to the host, and callers get references to finish the wiring, such as listeners or
 * handler fields.
 */
#include "content/menu/MenuStyle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace content::menu {

eng::GameObject& element(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                         glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    auto& o = host.createObject(name, &parent);
    auto& r = o.addComponent<eng::UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return o;
}

eng::GameObject& fullScreen(eng::FrameHost& host, const char* name, eng::GameObject& parent) {
    auto& o = element(host, name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& r = *o.getComponent<eng::UiRect>();
    // Corner anchors with a zero size make the rectangle equal to its parent. ShopScreenGate looks
    // for exactly these anchors, so an active screen made here directly under the canvas counts as
    // covering the shop.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    return o;
}

eng::Label& label(eng::FrameHost& host, const char* name, eng::GameObject& parent, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 position, std::string text, float fontSize,
                  glm::vec4 color, bool bold) {
    auto& l = element(host, name, parent, anchor, size, position)
                  .addComponent<eng::Label>(std::move(text), fontSize);
    l.color = color;
    l.bold = bold;
    l.shadow = true;
    return l;
}

eng::GameObject& panel(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                       glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec4 color) {
    auto& o = element(host, name, parent, anchor, size, position);
    o.addComponent<eng::Image>().color = color;
    return o;
}

eng::Button& button(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                    glm::vec2 anchor, glm::vec2 size, glm::vec2 position, std::string caption,
                    glm::vec4 color, float fontSize) {
    auto& o = panel(host, name, parent, anchor, size, position, color);
    auto& b = o.addComponent<eng::Button>();
    // The caption box is 12 narrower and 8 lower than the button, so a 240x70 button leaves 228x62
    // for its text.
    label(host, "Caption", o, {0.5f, 0.5f}, {size.x - 12, size.y - 8}, {0, 0}, std::move(caption),
          fontSize);
    return b;
}

eng::Slider& loadingBar(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                        glm::vec2 size, glm::vec2 position) {
    auto& track = panel(host, name, parent, {0.5f, 0.5f}, size, position, kPanel);
    auto& fill = fullScreen(host, "Fill", track);
    auto& fillRect = *fill.getComponent<eng::UiRect>();
    // With stretched anchors the size is added to the parent's, so -8 leaves a 4-unit rim of track
    // on each side.
    fillRect.sizeDelta = {-8, -8};
    fill.addComponent<eng::Image>().color = kYellow;
    auto& slider = track.addComponent<eng::Slider>();
    slider.fillRect = &fillRect;
    slider.interactable = false;
    return slider;
}

}  // namespace content::menu
