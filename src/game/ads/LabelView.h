#pragma once
// A text label as the ad code sees it. This base keeps the text; a scene backs it with a real
// widget by overriding setText.

#include <string>

namespace game {

class LabelView {
  public:
    virtual ~LabelView() = default;
    // Sets the label's text.
    virtual void setText(std::string text) { text_ = std::move(text); }
    // The label's text.
    virtual const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace game
