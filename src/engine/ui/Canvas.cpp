/*
 * Collects the graphics below a canvas and converts between canvas units, window pixels and world
 * space. Enabled canvases join one shared list, from which allCanvases() picks and sorts the
 * roots. For screen canvases, pixelRect() feeds scaleFactor(), and the point conversions and
 * rootRect() build on both; world canvases go through worldMatrix() and a camera instead. Costly
 * answers are kept together with the hierarchy version or input bits they came from, and are
 * worked out again when those differ.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

namespace {
// Built on first use, so it exists however early the first canvas is enabled. The pointers do not
// own their canvases.
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> list;
    return list;
}

// Depth first, parents before children: the draw order. A nested canvas draws as part of its
// parent.
template <class F>
void walk(const GameObject& o, F& f) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = componentCast<Graphic>(c.get())) f(*g);
    }
    for (const GameObject* child : o.children())
        walk(*child, f);
}
}  // namespace

void Canvas::onEnable() {
    auto& r = registry();
    // The search keeps a repeated enable from listing the canvas twice, which would make
    // allCanvases() return it twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Canvas::onDisable() {
    std::erase(registry(), this);
}
Canvas::~Canvas() {
    // Leaving again here keeps a dangling pointer out of the list if onDisable() did not run;
    // erasing an absent entry does nothing.
    std::erase(registry(), this);
}

std::vector<Canvas*> Canvas::allCanvases(const FrameHost* host) {
    std::vector<Canvas*> out;
    allCanvases(host, out);
    return out;
}

void Canvas::allCanvases(const FrameHost* host, std::vector<Canvas*>& out) {
    out.clear();
    for (auto* c : registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (host && &c->host() != host) continue;
        if (!c->nestedInCanvas()) out.push_back(c);
    }
    // A stable insertion sort: a handful of canvases, asked for every frame, and no buffer to
    // allocate as std::stable_sort does; equal orders keep the order they joined in.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        for (; j > 0 && c->sortingOrder < out[j - 1]->sortingOrder; --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
}

bool Canvas::nestedInCanvas() const {
    // Whether an ancestor carries a canvas changes only with the host's hierarchy.
    const std::uint64_t version = host().hierarchyVersion();
    if (nestedVersion_ != version) {
        nested_ = false;
        for (const GameObject* p = gameObject().parent(); p && !nested_; p = p->parent())
            nested_ = p->getComponent<Canvas>() != nullptr;
        nestedVersion_ = version;
    }
    return nested_;
}

Camera* Canvas::eventCamera() const {
    if (auto* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main();
}

Rect Canvas::pixelRect() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        // A camera canvas whose camera is unset or gone falls through to the whole screen.
        if (auto* c = worldCamera.get()) return c->pixelRect();
    }
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    // The floor keeps the factor above zero, since rootRect() and screenToCanvasPoint() divide by
    // it.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(constantScale, 1e-4f);
    const Rect px = pixelRect();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const std::uint32_t key[5] = {std::bit_cast<std::uint32_t>(px.width),
                                  std::bit_cast<std::uint32_t>(px.height),
                                  std::bit_cast<std::uint32_t>(referenceResolution.x),
                                  std::bit_cast<std::uint32_t>(referenceResolution.y),
                                  std::bit_cast<std::uint32_t>(matchWidthOrHeight)};
    if (scale_ != 0.0f && std::equal(std::begin(key), std::end(key), std::begin(scaleKey_)))
        return scale_;
    const float lw = std::log2(std::max(px.width, 1.0f) / referenceResolution.x);
    const float lh = std::log2(std::max(px.height, 1.0f) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: a 2560 x 360 window against 1280 x 720
    // gives lw 1 and lh -1, so a match of 0.5 yields 2^0 = 1, where averaging 2 and 0.5 would give
    // 1.25.
    const float factor = std::exp2(lw + (lh - lw) * m);
    std::copy(std::begin(key), std::end(key), std::begin(scaleKey_));
    scale_ = factor;
    return factor;
}

Rect Canvas::rootRect() const {
    if (renderMode == CanvasRenderMode::WorldSpace)
        return {-worldSize.x * 0.5f, -worldSize.y * 0.5f, worldSize.x, worldSize.y};
    const Rect px = pixelRect();
    const float s = scaleFactor();
    // A 1920 x 1080 window with the default reference has factor 1.5, so the layout sees 1280 x
    // 720 units.
    return {0, 0, px.width / s, px.height / s};
}

glm::mat4 Canvas::worldMatrix() const {
    if (renderMode != CanvasRenderMode::WorldSpace) return glm::mat4(1.0f);
    return transform().localToWorld();
}

glm::vec2 Canvas::toDrawSpace(glm::vec2 p) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return p;
    const Rect px = pixelRect();
    return px.min() + p * scaleFactor();
}

glm::vec2 Canvas::canvasToScreenPoint(glm::vec2 p) const {
    if (renderMode != CanvasRenderMode::WorldSpace) return toDrawSpace(p);
    Camera* cam = eventCamera();
    if (!cam) return p;
    glm::vec3 s = cam->worldToScreenPoint(glm::vec3(worldMatrix() * glm::vec4(p, 0.0f, 1.0f)));
    return {s.x, s.y};
}

bool Canvas::screenToCanvasPoint(glm::vec2 screen, glm::vec2& out) const {
    if (renderMode != CanvasRenderMode::WorldSpace) {
        const Rect px = pixelRect();
        out = (screen - px.min()) / scaleFactor();
        return true;
    }
    Camera* cam = eventCamera();
    if (!cam) return false;
    const Ray ray = cam->screenPointToRay(screen);
    const glm::mat4 inv = glm::inverse(worldMatrix());
    // In canvas space the canvas is the plane z = 0, which makes the hit test a single division.
    // The origin takes w = 1 and the direction w = 0, so that translation moves only the origin.
    const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    // A ray almost parallel to the plane would divide by nearly zero, so it counts as a miss.
    if (std::abs(d.z) < 1e-9f) return false;
    // With o.z = -5 and d.z = 2 the hit is at t = 2.5. A negative t lies behind the ray's origin.
    // True means the plane was hit, not that the point falls within worldSize.
    const float t = -o.z / d.z;
    if (t < 0) return false;
    const glm::vec3 hit = o + d * t;
    out = {hit.x, hit.y};
    return true;
}

void Canvas::forEachGraphic(const std::function<void(Graphic&)>& f) const {
    walk(gameObject(), f);
}

void Canvas::buildDrawList(DrawList2D& list) const {
    auto draw = [&](Graphic& g) { g.populate(list, *this); };
    walk(gameObject(), draw);
}

// The kept list answers for the walk while the host's objects keep their parents, children,
// active states and components (its hierarchy version); enabled and destroyed flags are read
// at each visit.
const std::vector<Graphic*>& Canvas::keptGraphics() const {
    const std::uint64_t version = host().hierarchyVersion();
    if (!keptValid_ || keptVersion_ != version) {
        // Rebuilding in place invalidates iterators from earlier calls, which is why visitors of
        // the kept list must not change the hierarchy.
        kept_.clear();
        keepGraphicsBelow(gameObject());
        keptVersion_ = version;
        keptValid_ = true;
    }
    return kept_;
}

// Must visit in the same order as walk(), or topmostGraphicKept() would no longer agree with what
// is drawn on top.
void Canvas::keepGraphicsBelow(const GameObject& o) const {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        if (auto* g = componentCast<Graphic>(c.get())) kept_.push_back(g);
    }
    for (const GameObject* child : o.children())
        keepGraphicsBelow(*child);
}

}  // namespace eng
