#pragma once
// A progress bar as the ad code sees it (value 0 to 1). This base keeps the value; a scene backs
// it with a real widget by overriding setValue.

namespace game {

class ProgressView {
  public:
    virtual ~ProgressView() = default;
    // Sets the bar's value (0 to 1).
    virtual void setValue(float value) { value_ = value; }
    // The bar's value.
    virtual float value() const { return value_; }

  private:
    float value_ = 0;
};

}  // namespace game
