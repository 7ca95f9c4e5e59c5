#pragma once
// Makes sure the visibility check runs while the ride scene lives, so that objects left behind
// out of view hear that they are unseen and remove themselves. The app runs the check for every
// scene; a ride built on a bare host (as tests do) gets one of its own here.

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
