#pragma once
// Works out each frame, after lateUpdate, which renderers some enabled camera sees, and calls
// onBecameVisible / onBecameInvisible on every component of a renderer's object when that
// changes. Runs headless too (cameras only need the Screen size). Renderers start unseen;
// a renderer that is disabled or whose object is switched off leaves without a hook. Only
// renderers whose object has a component overriding one of the hooks are checked (headless
// rides spend their frames here otherwise); one that gains such a component starts unseen.

#include "engine/core/FrameHost.h"

#include <cstddef>

namespace eng {

class MeshRenderer;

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
    // Renderers seen at the last check (of those checked).
    std::size_t visibleCount() const { return visibleCount_; }
    // Whether an enabled camera of the renderer's host sees its bounds now.
    static bool seenNow(const MeshRenderer& renderer);

  private:
    FrameHost& host_;
    std::size_t visibleCount_ = 0;
};

}  // namespace eng
