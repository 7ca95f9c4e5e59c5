#pragma once
// A UI rectangle that marks where a banner goes, as the HUD lays it out on a screen-overlay
// canvas. This base keeps a fixed layout and a placeholder-image flag; a scene backs it with a
// real widget by overriding layout() and setImageEnabled().

namespace game {

// A rectangle's layout: size in its own units, overall scale, position of its pivot in screen
// pixels with y pointing up, and the pivot as fractions of its size.
struct RectLayout {
    float width = 0;
    float height = 0;
    float scaleX = 1;
    float scaleY = 1;
    float x = 0;
    float y = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
};

class AdRect {
  public:
    AdRect() = default;
    // A rectangle with this layout, with or without a placeholder image.
    explicit AdRect(RectLayout layout, bool hasImage = false)
        : layout_(layout), hasImage_(hasImage) {}
    virtual ~AdRect() = default;

    // The rectangle's layout now.
    virtual RectLayout layout() const { return layout_; }
    // Whether it carries a placeholder image.
    virtual bool hasImage() const { return hasImage_; }
    // Switches the placeholder image on or off.
    virtual void setImageEnabled(bool on) { imageEnabled_ = on; }
    // Whether the placeholder image is on.
    virtual bool imageEnabled() const { return hasImage_ && imageEnabled_; }

  private:
    RectLayout layout_;
    bool hasImage_ = false;
    bool imageEnabled_ = true;
};

}  // namespace game
