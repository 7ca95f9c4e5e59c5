#include "content/ride/hud/HudDriveButtons.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "game/hud/UIControl.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstring>

namespace content {

eng::Camera* HudDriveButtons::viewCamera() {
    if (auto* main = eng::Camera::main()) return main;
    // What a walk of allCameras (lowest depth first, ties in the order they joined) finds, in
    // one pass without building the list: the first "FPS" camera, else the last camera.
    eng::Camera* fps = nullptr;
    eng::Camera* best = nullptr;
    for (auto* cam : eng::Camera::enabledCameras()) {
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag() == "FPS" && (!fps || cam->depth < fps->depth)) fps = cam;
        if (!best || cam->depth >= best->depth) best = cam;  // drawn on top
    }
    return fps ? fps : best;
}

HudDriveButtons::HudDriveButtons() : late_(*this) {}

HudDriveButtons::~HudDriveButtons() {
    if (joinedHost_) joinedHost_->removeSystem(&late_);
}

void HudDriveButtons::onEnable() {
    if (joinedHost_) return;
    joinedHost_ = &host();
    joinedHost_->addSystem(&late_);
}

void HudDriveButtons::onDisable() {
    if (!joinedHost_) return;
    joinedHost_->removeSystem(&late_);
    joinedHost_ = nullptr;
}

namespace {
// Whether the HUD casts its ray at the buttons this frame: it does for a finger going down or
// lifting, and for nothing else.
bool fingerDownOrUp() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return false;
    for (const eng::Touch& t : input->touches()) {
        if (t.phase == eng::TouchPhase::Began || t.phase == eng::TouchPhase::Ended) return true;
    }
    return false;
}
}  // namespace

void HudDriveButtons::update() {
    if (host().drawsFrames() || fingerDownOrUp()) {
        place();
    } else {
        putOff();
    }
}

void HudDriveButtons::afterLate() {
    if (host().drawsFrames()) {
        place();
    } else {
        putOff();
    }
}

void HudDriveButtons::followWithRay(eng::Camera* cam) {
    auto* h = hud.get();
    if (h && h->UICamera.get() != cam) h->UICamera = cam;  // the same camera: nothing to write
}

void HudDriveButtons::putOff() {
    // The HUD's ray camera follows the view camera at once, as the placement would set it.
    eng::Camera* cam = viewCamera();
    if (!cam) return;
    followWithRay(cam);
    pending_ = true;
}

namespace {
// Same bits: an equal value written again gives the same result, a merely equal one may not.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool HudDriveButtons::stillPlaced(eng::Camera& cam) const {
    const Placed& k = placed_;
    if (!hasPlaced_ || k.camera != &cam) return false;
    if (k.cameraVersion != cam.transform().version()) return false;
    if (k.projection != cam.projection || k.fieldOfView != cam.fieldOfView ||
        k.nearClip != cam.nearClip || k.farClip != cam.farClip ||
        k.orthographicSize != cam.orthographicSize || k.aspect != cam.aspect())
        return false;
    const eng::Rect px = cam.pixelRect();
    if (k.x != px.x || k.y != px.y || k.width != px.width || k.height != px.height) return false;
    if (k.distance != distance || k.viewShare != viewShare) return false;
    if (k.buttonVersions.size() != slots.size()) return false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto* button = slots[i].button.get();
        if (k.buttonVersions[i] != (button ? button->transform().version() : 0)) return false;
    }
    return true;
}

void HudDriveButtons::notePlaced(eng::Camera& cam) {
    Placed& k = placed_;
    k.camera = &cam;
    k.cameraVersion = cam.transform().version();
    k.projection = cam.projection;
    k.fieldOfView = cam.fieldOfView;
    k.nearClip = cam.nearClip;
    k.farClip = cam.farClip;
    k.orthographicSize = cam.orthographicSize;
    k.aspect = cam.aspect();
    const eng::Rect px = cam.pixelRect();
    k.x = px.x;
    k.y = px.y;
    k.width = px.width;
    k.height = px.height;
    k.distance = distance;
    k.viewShare = viewShare;
    k.buttonVersions.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto* button = slots[i].button.get();
        k.buttonVersions[i] = button ? button->transform().version() : 0;
    }
    hasPlaced_ = true;
}

void HudDriveButtons::place() {
    pending_ = false;
    eng::Camera* cam = viewCamera();
    if (!cam) return;
    followWithRay(cam);
    // Placed twice or three times a frame, mostly with nothing moved in between.
    if (placedCamera_.get() == cam && stillPlaced(*cam)) return;
    const eng::Rect px = cam->pixelRect();
    const float viewHeight =
        cam->projection == eng::Projection::Orthographic
            ? 2.0f * cam->orthographicSize
            : 2.0f * distance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const float size = viewHeight * viewShare;
    const glm::quat facing = cam->transform().rotation();
    // One mapping for all three buttons: the camera's inverse and axes are taken once.
    const eng::Camera::ScreenToWorld toWorld = cam->screenToWorld();
    memos_.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        auto* button = slot.button.get();
        if (!button) continue;
        SlotMemo& memo = memos_[i];
        eng::Transform& t = button->transform();
        eng::GameObject* parent = button->parent();
        const glm::vec3 screen{px.x + slot.viewport.x * px.width,
                               px.y + slot.viewport.y * px.height, distance};
        const glm::vec3 world = toWorld(screen);
        if (parent) {
            // What Transform::setPosition works out, with the parent's inverse kept while the
            // parent stays where it is.
            const std::uint64_t version = parent->transform().version();
            if (memo.parent.get() != parent || memo.parentVersion != version) {
                memo.parent.reset(parent);
                memo.parentVersion = version;
                memo.parentInverse = glm::inverse(parent->transform().localToWorld());
            }
            t.setLocalPosition(glm::vec3(memo.parentInverse * glm::vec4(world, 1.0f)));
        } else {
            t.setPosition(world);
        }
        // The same turn under the same parent onto the turn it gave last time gives the same
        // local rotation: nothing to write.
        const bool sameTurn = memo.turned && sameBits(memo.facing, facing) &&
                              sameBits(memo.localRotation, t.localRotation()) &&
                              (memo.turnedUnderParent ? parent && memo.turnParent.get() == parent &&
                                                            sameBits(memo.parentRotation,
                                                                     parent->transform().rotation())
                                                      : !parent);
        if (!sameTurn) {
            t.setRotation(facing);
            memo.turned = true;
            memo.turnedUnderParent = parent != nullptr;
            memo.turnParent.reset(parent);
            memo.facing = facing;
            memo.parentRotation = parent ? parent->transform().rotation() : glm::quat(1, 0, 0, 0);
            memo.localRotation = t.localRotation();
        }
        const glm::vec3 scale(size, size, size);
        if (t.localScale() != scale) t.setLocalScale(scale);
    }
    notePlaced(*cam);
    placedCamera_.reset(cam);
}

}  // namespace content
