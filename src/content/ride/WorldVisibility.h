#pragma once
// Keeps the visibility check running while the ride scene lives, so that objects left behind
// out of view hear that they are unseen and remove themselves. The app runs no such check of
// its own yet; two checks side by side are harmless (the second sees no change).

#include "engine/core/Component.h"
#include "engine/render/VisibilitySystem.h"

#include <memory>

namespace content {

class WorldVisibility : public eng::Component {
  public:
    // Joins the check to the frame.
    void awake() override;
    // Takes it out again.
    void onDestroy() override;

  private:
    std::unique_ptr<eng::VisibilitySystem> system_;
};

}  // namespace content
