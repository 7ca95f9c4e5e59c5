#pragma once
// The banner controller's views backed by HUD widgets: the banner's place is a HUD rectangle,
// the hold overlay's progress a slider and its percentage a label.

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdRect.h"
#include "game/ads/LabelView.h"
#include "game/ads/ProgressView.h"

namespace content {

// The banner's place: a HUD rectangle, with its placeholder image.
class HudBannerRect : public game::AdRect {
  public:
    HudBannerRect(eng::UiRect* rect, eng::Image* placeholder) : rect_(rect), image_(placeholder) {}
    // The rectangle's layout in screen pixels, y up.
    game::RectLayout layout() const override;
    bool hasImage() const override { return image_.get() != nullptr; }
    void setImageEnabled(bool on) override;
    bool imageEnabled() const override;

  private:
    eng::Ref<eng::UiRect> rect_;
    eng::Ref<eng::Image> image_;
};

// The hold overlay's progress bar (0..1) on a slider.
class HudProgressView : public game::ProgressView {
  public:
    explicit HudProgressView(eng::Slider* slider) : slider_(slider) {}
    void setValue(float value) override;

  private:
    eng::Ref<eng::Slider> slider_;
};

// The hold overlay's percentage on a label.
class HudLabelView : public game::LabelView {
  public:
    explicit HudLabelView(eng::Label* label) : label_(label) {}
    void setText(std::string text) override;

  private:
    eng::Ref<eng::Label> label_;
};

}  // namespace content
