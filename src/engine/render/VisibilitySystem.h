#pragma once
// Works out each frame, after lateUpdate, which renderers some enabled camera sees, and calls
// onBecameVisible / onBecameInvisible on every component of a renderer's object when that
// changes. Runs headless too (cameras only need the Screen size). Renderers start unseen;
// a renderer that is disabled or whose object is switched off leaves without a hook. Only
// renderers whose object has a component overriding one of the hooks are checked (headless
// rides spend their frames here otherwise); one that gains such a component starts unseen.
// Which renderers are checked, and the cameras, are kept between frames and looked up again only
// when renderers or components come, go, or are switched on or off.

#include "engine/core/FrameHost.h"
#include "engine/render/Frustum.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Camera;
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
    // Brings the list of checked renderers up to date when a renderer joined or left the list, or
    // a component joined or left an object of the host; else the last list still holds.
    void refreshTracked();

    struct Change {
        std::weak_ptr<GameObject> object;
        bool visible;
    };

    FrameHost& host_;
    std::size_t visibleCount_ = 0;
    std::vector<MeshRenderer*> tracked_;  // renderers whose objects hear the hooks, list order
    std::uint64_t trackedListVersion_ = 0;
    std::uint64_t trackedComponentsVersion_ = 0;
    bool trackedValid_ = false;
    std::vector<Camera*> cameras_;  // the host's enabled cameras, kept like the renderers
    std::uint64_t camerasComponentsVersion_ = 0;
    std::uint64_t camerasActivationVersion_ = 0;
    bool camerasValid_ = false;
    std::vector<Frustum> views_;  // kept between frames for their storage
    std::vector<Change> changes_;
};

}  // namespace eng
