/*
 * Keeps one list of enabled cameras for the whole process and converts points between the world, a
 * camera's viewport and window pixels. Cameras join the list in onEnable and leave it in onDisable
 * or on destruction, so it holds plain pointers it does not own. Projecting runs from the world
 * through clip space to viewport units and then pixels. The way back runs through the cached
 * inverse view-projection, which turns a pixel into a ray from the near plane.
 */
#include "engine/render/Camera.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::onEnable() {
    auto& r = registry();
    // The search keeps a camera enabled twice in a row from being listed, and so drawn, twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Camera::onDisable() {
    std::erase(registry(), this);
}
Camera::~Camera() {
    // A camera destroyed while still enabled would leave a dangling pointer in the list; erasing
    // one that already left does nothing.
    std::erase(registry(), this);
}

Camera* Camera::main() {
    for (auto* c : registry()) {
        if (c->isActiveAndEnabled() && c->gameObject().tag() == "MainCamera") return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::enabledCameras() {
    return registry();
}

std::vector<Camera*> Camera::allCameras(const FrameHost* host) {
    std::vector<Camera*> out;
    for (auto* c : registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (host && &c->host() != host) continue;
        out.push_back(c);
    }
    // The stable sort keeps cameras of equal depth in the order they joined.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    // The clamps keep the matrix finite: nearClip 0 and farClip 0 become 0.0001 and 0.0011, so the
    // planes never meet.
    const float a = std::max(aspect(), 1e-4f);
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), a, n, f);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
    const float dist = glm::dot(world - transform().position(), transform().forward());
    // On the plane through the eye w is near zero and the division would blow up, so the middle of
    // the viewport is returned.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, dist};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, dist};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = worldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

namespace {
// The ray from the near plane through a window pixel; `forward` gives the direction when the
// near and far points meet.
template <class Forward>
Ray rayThrough(const Rect& r, const glm::mat4& inv, glm::vec2 screen, Forward forward) {
    // Pixel 200 in a viewport starting at 100 and 400 wide gives 100 / 400 * 2 - 1 = -0.5.
    const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w;
    glm::vec3 b = glm::vec3(farP) / farP.w;
    glm::vec3 d = b - a;
    float len = glm::length(d);
    return {a, len > 1e-12f ? d / len : forward()};
}
}  // namespace

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    return rayThrough(pixelRect(), inverseViewProjection(), screen,
                      [this] { return transform().forward(); });
}

const glm::mat4& Camera::inverseViewProjection() const {
    // The aspect is part of the key because resizing the window changes the projection without
    // touching the camera.
    const InverseKey key{transform().version(), projection, fieldOfView, nearClip, farClip,
                         orthographicSize,      aspect()};
    if (!(key == inverseKey_)) {
        inverse_ = glm::inverse(viewProjection());
        inverseKey_ = key;
    }
    return inverse_;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return screenToWorld()(screen);
}

Camera::ScreenToWorld Camera::screenToWorld() const {
    ScreenToWorld map;
    map.rect_ = pixelRect();
    map.inverse_ = inverseViewProjection();
    map.forward_ = transform().forward();
    map.eye_ = transform().position();
    return map;
}

glm::vec3 Camera::ScreenToWorld::operator()(const glm::vec3& screen) const {
    const Ray ray = rayThrough(rect_, inverse_, {screen.x, screen.y}, [this] { return forward_; });
    // Walk along the ray until the point is `z` in front of the camera.
    const float along = glm::dot(ray.direction, forward_);
    // The ray starts on the near plane, not at the eye. With start 0.3, z 10 and along 0.5 the
    // walk is 9.7 / 0.5 = 19.4.
    const float start = glm::dot(ray.origin - eye_, forward_);
    if (std::abs(along) < 1e-9f) return ray.origin;
    return ray.at((screen.z - start) / along);
}

}  // namespace eng
