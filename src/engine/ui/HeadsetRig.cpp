#include "engine/ui/HeadsetRig.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GazeReticle.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

// Above the game's own screen canvases, below the app's ad and consent overlays.
constexpr int kLensSortingOrder = 50;
// The lens mask's texture size and the lens's half sizes in the texture (0..0.5).
constexpr int kLensTextureSize = 256;
constexpr float kLensHalfWidth = 0.485f;
constexpr float kLensHalfHeight = 0.47f;
// The lens is a superellipse of this power: rounder than a rectangle, squarer than an ellipse.
constexpr float kLensPower = 5.0f;
// The share of the lens radius over which the edge fades to black.
constexpr float kLensSoftEdge = 0.06f;

Camera& makeEye(FrameHost& host, const char* name, GameObject& head, Rect viewport, float fov,
                float nearClip, float farClip) {
    auto& o = host.createObject(name, &head);
    auto& cam = o.addComponent<Camera>();
    cam.viewport = viewport;
    cam.fieldOfView = fov;
    cam.nearClip = nearClip;
    cam.farClip = farClip;
    return cam;
}

}  // namespace

HeadsetRig& HeadsetRig::create(FrameHost& host, std::string name, GameObject* parent,
                               float fieldOfView, float nearClip, float farClip) {
    auto& body = host.createObject(std::move(name), parent);
    auto& rig = body.addComponent<HeadsetRig>();

    auto& headObject = host.createObject("Head", &body);
    rig.head = &headObject;
    auto& left = makeEye(host, "LeftEye", headObject, {0.0f, 0.0f, 0.5f, 1.0f}, fieldOfView,
                         nearClip, farClip);
    // The left eye answers for the view: gaze and world canvases use the main camera.
    left.gameObject().setTag("MainCamera");
    auto& right = makeEye(host, "RightEye", headObject, {0.5f, 0.0f, 0.5f, 1.0f}, fieldOfView,
                          nearClip, farClip);
    rig.leftEye = &left;
    rig.rightEye = &right;
    rig.placeEyes();

    // The reticle floats straight ahead of the head.
    auto& reticleCanvas =
        rig.addCanvas("GazeReticle", {0.0f, 0.0f, kReticleDistance}, {40.0f, 40.0f}, 400.0f, true);
    auto& dot = host.createObject("Reticle", &reticleCanvas.gameObject());
    dot.addComponent<UiRect>().stretch();
    dot.addComponent<GazeReticle>();
    rig.reticle = &reticleCanvas.gameObject();

    // The lenses: black round each eye's view.
    auto& mask = host.createObject("LensMask", &body);
    auto& maskCanvas = mask.addComponent<Canvas>();
    maskCanvas.sortingOrder = kLensSortingOrder;
    mask.addComponent<UiRect>();
    for (int eye = 0; eye < 2; ++eye) {
        auto& lens = host.createObject(eye == 0 ? "LeftLens" : "RightLens", &mask);
        auto& r = lens.addComponent<UiRect>();
        r.anchorMin = {eye * 0.5f, 0.0f};
        r.anchorMax = {eye * 0.5f + 0.5f, 1.0f};
        r.sizeDelta = {0.0f, 0.0f};
        auto& image = lens.addComponent<Image>();
        image.texture = lensTexture();
        image.raycastTarget = false;  // the gaze and the pointer see through it
    }
    rig.lensMask = &mask;
    return rig;
}

Canvas& HeadsetRig::addCanvas(std::string name, glm::vec3 position, glm::vec2 size,
                              float unitsPerMetre, bool onHead, GameObject* parent) {
    if (!parent) parent = onHead && head ? head.get() : &gameObject();
    auto& o = host().createObject(std::move(name), parent);
    auto& canvas = o.addComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.worldSize = size;
    o.addComponent<UiRect>();
    o.transform().setLocalPosition(position);
    const float s = 1.0f / std::max(unitsPerMetre, 1e-3f);
    o.transform().setLocalScale({s, s, s});
    // Facing the eyes: its forward runs from the head's centre through its own.
    if (glm::dot(position, position) > 1e-8f)
        o.transform().setLocalRotation(math::lookRotation(glm::normalize(position)));
    return canvas;
}

std::shared_ptr<Texture> HeadsetRig::lensTexture() {
    // Painted when first drawn: every ride builds the rig, but only a headset ride shows it.
    static const std::shared_ptr<Texture> texture =
        Texture::deferred(kLensTextureSize, kLensTextureSize, "headset lens", [] {
            const int n = kLensTextureSize;
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4, 0);
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    const float u = std::abs((x + 0.5f) / n - 0.5f) / kLensHalfWidth;
                    const float v = std::abs((y + 0.5f) / n - 0.5f) / kLensHalfHeight;
                    const float d = std::pow(std::pow(u, kLensPower) + std::pow(v, kLensPower),
                                             1.0f / kLensPower);
                    const float t =
                        std::clamp((d - (1.0f - kLensSoftEdge)) / kLensSoftEdge, 0.0f, 1.0f);
                    const float alpha = t * t * (3.0f - 2.0f * t);
                    rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] =
                        static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
                }
            }
            return rgba;
        });
    return texture;
}

void HeadsetRig::placeEyes() {
    const float half = eyeDistance * 0.5f;
    if (auto* l = leftEye.get()) l->transform().setLocalPosition({-half, 0.0f, 0.0f});
    if (auto* r = rightEye.get()) r->transform().setLocalPosition({half, 0.0f, 0.0f});
}

void HeadsetRig::applyHeadPose() {
    auto* h = head.get();
    auto* input = current<ControlInput>();
    if (!h || !input) return;
    const HeadPose pose = input->headPose();
    h->transform().setLocalEulerAngles({pose.pitch, pose.yaw, 0.0f});
}

void HeadsetRig::update() {
    placeEyes();
    if (trackHead) applyHeadPose();
}

void HeadsetRig::onEnable() {
    if (auto* input = current<ControlInput>()) input->setHeadFromMouse(true);
    // The pose is right from the first drawn frame, not one frame late.
    if (trackHead) applyHeadPose();
}

void HeadsetRig::onDisable() {
    if (auto* input = current<ControlInput>()) input->setHeadFromMouse(false);
}

}  // namespace eng
