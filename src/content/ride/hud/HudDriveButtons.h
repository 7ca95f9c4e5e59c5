#pragma once
// Keeps the world-space drive buttons (brake, nitrous, throttle) in front of the camera that
// shows the ride, at fixed places of the view, and points the HUD's ray camera at it. The
// buttons are real colliders in the world, so a ray through the pointer finds them by name.
// It places them in update (before the HUD casts its ray, after the physics moved the camera)
// and again after every component's lateUpdate (the follow camera moves late), so the drawn
// frame sees them where the camera sees them; and once more just before the frame is drawn,
// where the camera is drawn (between its physics steps). In a frame nothing draws, placing
// waits for whoever reads the buttons: the HUD's ray (cast in update for a finger going down or
// lifting, so update places then), a drawing, or a script aiming at them (FrameHost::settle);
// each finds them where the placement it waited for would have put them. While the rig is off,
// its buttons, its own children, are off too, so nothing reads where they were left.

#include "engine/core/Component.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace game {
class UIControl;
}

namespace content {

class HudDriveButtons : public eng::Component {
  public:
    // One button and where its centre sits in the view (0..1 from the bottom-left).
    struct Slot {
        eng::Ref<eng::GameObject> button;
        glm::vec2 viewport{0.5f};
    };

    std::vector<Slot> slots;  // the buttons to place
    // How far in front of the camera they float: nearer than the first-person cockpit (its
    // grips sit about 0.75 ahead of the eyes), so the bars never cover a button.
    float distance = 0.5f;
    float viewShare = 0.2f;         // button height as a share of the view's height
    eng::Ref<game::UIControl> hud;  // whose UICamera follows the view camera

    // The camera showing the ride: the main camera, else the one tagged "FPS", else the
    // deepest enabled camera; null when there is none.
    static eng::Camera* viewCamera();

    HudDriveButtons();
    ~HudDriveButtons() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    // Runs the placement after the frame's late updates.
    struct AfterLate : eng::FrameSystem {
        explicit AfterLate(HudDriveButtons& o) : owner(o) {}
        void afterLateUpdate() override { owner.afterLate(); }
        // The camera may be drawn between its physics steps: the buttons go where it is drawn.
        void beforeDraw() override { owner.place(); }
        void settle() override {
            if (owner.pending_) owner.place();
        }
        HudDriveButtons& owner;
    };
    void place();
    // The placement after lateUpdate: now when the frame is drawn, else put off.
    void afterLate();
    // Leaves the placement to the next reader (only the HUD's ray camera is set now).
    void putOff();
    // Points the HUD's ray camera at `cam`.
    void followWithRay(eng::Camera* cam);
    bool pending_ = false;  // a placement waits for a reader
    // What the last placement was made from: while the camera and the buttons stay as they
    // were, the buttons are already in place.
    struct Placed {
        eng::Camera* camera = nullptr;
        std::uint64_t cameraVersion = 0;
        eng::Projection projection = eng::Projection::Perspective;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0, aspect = 0;
        float x = 0, y = 0, width = 0, height = 0;  // the camera's pixel rectangle
        float distance = 0, viewShare = 0;
        std::vector<std::uint64_t> buttonVersions;  // 0 for an empty slot
    };
    // True when the buttons were placed from this camera as it is now (compared field by
    // field, without building a key).
    bool stillPlaced(eng::Camera& cam) const;
    // Writes down what the placement just made was made from.
    void notePlaced(eng::Camera& cam);
    Placed placed_;
    bool hasPlaced_ = false;
    eng::Ref<eng::Camera> placedCamera_;  // the camera of the last placement, while it lives

    // Per slot: the parent's world-to-local matrix (the buttons share a parent that rarely
    // moves), and the turn last given, so an unchanged turn is not written again.
    struct SlotMemo {
        eng::Ref<eng::GameObject> parent;  // whose inverse is kept (null: none kept)
        std::uint64_t parentVersion = 0;
        glm::mat4 parentInverse{1.0f};
        bool turned = false;  // the fields below hold the last turn
        bool turnedUnderParent = false;
        eng::Ref<eng::GameObject> turnParent;
        glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<SlotMemo> memos_;
    AfterLate late_;
    eng::FrameHost* joinedHost_ = nullptr;  // the host whose frame it joined
};

}  // namespace content
