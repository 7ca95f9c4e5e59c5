#pragma once
// Works out each frame, after lateUpdate, which renderers some enabled camera sees, and calls
// onBecameVisible / onBecameInvisible on every component of a renderer's object when that
// changes. Runs headless too (cameras only need the Screen size). Renderers start unseen;
// a renderer that is disabled or whose object is switched off leaves without a hook.

#include "engine/core/FrameHost.h"

#include <cstddef>

namespace eng {

class VisibilitySystem : public FrameSystem {
  public:
    // Joins `host`'s frame; leaves it on destruction.
    explicit VisibilitySystem(FrameHost& host);
    // Leaves the host's frame.
    ~VisibilitySystem() override;
    VisibilitySystem(const VisibilitySystem&) = delete;
    VisibilitySystem& operator=(const VisibilitySystem&) = delete;

    // Runs the check now (the frame calls it after lateUpdate).
    void afterLateUpdate() override;
    // Renderers seen at the last check.
    std::size_t visibleCount() const { return visibleCount_; }

  private:
    FrameHost& host_;
    std::size_t visibleCount_ = 0;
};

}  // namespace eng
