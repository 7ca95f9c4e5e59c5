/*
 * Assembles canvas widgets from host objects and components: a child object gets a layout
 * rectangle first, then the parts that draw it or take input. The anchored widgets share one
 * helper for that first step, while captions and gauge fills are stretched children that follow
 * their parent's size. Each method returns a reference to what it built, so the caller can adjust
 * it or wire it to the HUD.
 */
#include "content/ride/hud/HudWidgets.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/hud/UIControl.h"

namespace content {

using glm::vec2;
using glm::vec4;

eng::GameObject& HudBuilder::element(const std::string& name, eng::GameObject& parent, vec2 anchor,
                                     vec2 size, vec2 position) {
    auto& o = host_.createObject(name, &parent);
    // The anchor is passed again as the pivot, so offsets run from like point to like point:
    // anchor (0.5, 1) with position (0, -14) puts the top middle 14 units below the parent's.
    o.addComponent<eng::UiRect>().anchorAt(anchor, size, position, anchor);
    return o;
}

eng::GameObject& HudBuilder::fill(const std::string& name, eng::GameObject& parent) {
    auto& o = host_.createObject(name, &parent);
    o.addComponent<eng::UiRect>().stretch();
    return o;
}

eng::Image& HudBuilder::panel(const std::string& name, eng::GameObject& parent, vec2 anchor,
                              vec2 size, vec2 position, vec4 color) {
    auto& image = element(name, parent, anchor, size, position).addComponent<eng::Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

eng::Label& HudBuilder::label(const std::string& name, eng::GameObject& parent, vec2 anchor,
                              vec2 size, vec2 position, std::string text, float fontSize,
                              vec4 color, bool bold, eng::TextAnchor align) {
    auto& l = element(name, parent, anchor, size, position)
                  .addComponent<eng::Label>(std::move(text), fontSize);
    l.color = color;
    l.bold = bold;
    l.alignment = align;
    l.shadow = true;
    return l;
}

eng::Button& HudBuilder::button(const std::string& name, eng::GameObject& parent, vec2 anchor,
                                vec2 size, vec2 position, const std::string& text, float fontSize,
                                game::UIControl* hud) {
    auto& o = element(name, parent, anchor, size, position);
    // Unlike in panel and bar, raycastTarget is not turned off here, because the button's face has
    // to receive the pointer.
    o.addComponent<eng::Image>().color = style_.button;
    auto& b = o.addComponent<eng::Button>();
    // The caption is a child named after the button plus "Text", so names stay distinct when the
    // button names are.
    auto& caption = host_.createObject(name + "Text", &o);
    caption.addComponent<eng::UiRect>().stretch();
    auto& l = caption.addComponent<eng::Label>(text, fontSize);
    l.bold = true;
    l.color = style_.text;
    // The listener holds Refs and checks both at the click, so a null `hud`, or a HUD or button
    // that has since gone, makes the click do nothing.
    eng::Ref<game::UIControl> hudRef(hud);
    eng::Ref<eng::GameObject> self(&o);
    b.addSceneListener([hudRef, self] {
        if (auto* h = hudRef.get(); h && self) h->OnClickGG(*self.get());
    });
    return b;
}

eng::Slider& HudBuilder::bar(const std::string& name, eng::GameObject& parent, vec2 anchor,
                             vec2 size, vec2 position, vec4 color, float max) {
    auto& o = element(name, parent, anchor, size, position);
    auto& track = o.addComponent<eng::Image>();
    track.color = style_.track;
    track.raycastTarget = false;
    // The fill is a child stretched over the track; the slider on the track's object is given its
    // rectangle to drive.
    auto& fillObject = host_.createObject(name + "Fill", &o);
    auto& fillRect = fillObject.addComponent<eng::UiRect>();
    fillRect.stretch();
    auto& fillImage = fillObject.addComponent<eng::Image>();
    fillImage.color = color;
    fillImage.raycastTarget = false;
    auto& slider = o.addComponent<eng::Slider>();
    slider.interactable = false;  // a gauge, not a control
    slider.fillRect = &fillRect;
    // The range is set before the value so that `max` already lies within it; the gauge starts
    // full.
    slider.setRange(0.0f, max);
    slider.setValue(max, false);
    return slider;
}

}  // namespace content
