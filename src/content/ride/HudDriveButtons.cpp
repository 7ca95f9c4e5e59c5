/*
 * Keeps the HUD's drive buttons at their viewport spots in front of whichever camera is showing,
 * sized as a share of the view. Besides the placing in update(), a late system stays registered
 * with the host while the component is enabled. place() compares a snapshot of the camera and
 * button state with the last one and leaves the buttons alone when nothing has changed.
 */
#include "content/ride/HudDriveButtons.h"

#include "engine/core/FrameHost.h"
#include "game/hud/UIControl.h"

#include <cmath>

namespace content {

// The main camera wins, then one tagged FPS, then the last in the list. The result is null when
// there is no camera, and place() then leaves the buttons where they are.
eng::Camera* HudDriveButtons::viewCamera() {
    if (auto* main = eng::Camera::main()) return main;
    eng::Camera* best = nullptr;
    for (auto* cam : eng::Camera::allCameras()) {
        if (cam->gameObject().tag() == "FPS") return cam;
        best = cam;  // lowest depth first: the last is drawn on top
    }
    return best;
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

void HudDriveButtons::update() {
    place();
}

HudDriveButtons::Placed HudDriveButtons::placedKey(eng::Camera& cam) const {
    Placed k;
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
    k.buttonVersions.reserve(slots.size());
    for (const auto& slot : slots) {
        const auto* button = slot.button.get();
        k.buttonVersions.push_back(button ? button->transform().version() : 0);
    }
    return k;
}

void HudDriveButtons::place() {
    eng::Camera* cam = viewCamera();
    if (!cam) return;
    if (auto* h = hud.get()) h->UICamera = cam;
    // Placed twice or three times a frame, mostly with nothing moved in between.
    if (placedCamera_.get() == cam && placed_ == placedKey(*cam)) return;
    // The view's height at the buttons' distance: with a 60 degree field of view and a distance of
    // 2 it is 2 x 2 x tan 30, about 2.31, so a viewShare of 0.1 gives a scale of 0.23.
    const eng::Rect px = cam->pixelRect();
    const float viewHeight =
        cam->projection == eng::Projection::Orthographic
            ? 2.0f * cam->orthographicSize
            : 2.0f * distance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const float size = viewHeight * viewShare;
    const glm::quat facing = cam->transform().rotation();
    for (auto& slot : slots) {
        auto* button = slot.button.get();
        if (!button) continue;
        const glm::vec3 screen{px.x + slot.viewport.x * px.width,
                               px.y + slot.viewport.y * px.height, distance};
        button->transform().setPosition(cam->screenToWorldPoint(screen));
        button->transform().setRotation(facing);
        const glm::vec3 scale(size, size, size);
        if (button->transform().localScale() != scale) button->transform().setLocalScale(scale);
    }
    // Taken again after the moves, because placing a button can change the version that the key
    // records.
    placed_ = placedKey(*cam);
    placedCamera_.reset(cam);
}

}  // namespace content
