/*
 * Passes the banner controller's calls on to HUD widgets, checking each reference first, so a
 * missing widget gives a default result or no change.
 */
#include "content/ride/hud/HudBannerViews.h"

namespace content {

game::RectLayout HudBannerRect::layout() const {
    game::RectLayout out;
    auto* r = rect_.get();
    if (!r) return out;
    const eng::Rect px = r->screenRect();
    out.width = px.width;
    out.height = px.height;
    // The centre, not the corner: x 100 and width 320 give 260.
    out.x = px.x + 0.5f * px.width;
    out.y = px.y + 0.5f * px.height;
    return out;
}

void HudBannerRect::setImageEnabled(bool on) {
    if (auto* image = image_.get()) image->setEnabled(on);
}

bool HudBannerRect::imageEnabled() const {
    auto* image = image_.get();
    return image && image->enabled();
}

void HudProgressView::setValue(float value) {
    ProgressView::setValue(value);
    if (auto* slider = slider_.get()) slider->setValue(value, false);
}

void HudLabelView::setText(std::string text) {
    // Must come before the base call, which moves the text away.
    if (auto* label = label_.get()) label->text = text;
    LabelView::setText(std::move(text));
}

}  // namespace content
