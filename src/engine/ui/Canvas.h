#pragma once
// The root of a UI tree: a screen overlay, a canvas on a camera's viewport, or a rectangle in
// the world. Scales its layout with the screen like a canvas scaler set to "scale with screen
// size". Later siblings and children draw on top; canvases with a higher sorting order draw
// over lower ones.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class FrameHost;
class GameObject;

// Where a canvas is drawn.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
// How a screen canvas maps its units to pixels.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  // where it draws
    Ref<Camera>
        worldCamera;  // camera canvases: the camera; world canvases: the one to draw in (null: all)
    int sortingOrder = 0;  // higher draws on top and gets the pointer first

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;  // how units map to pixels
    glm::vec2 referenceResolution{1280.0f, 720.0f};                    // the layout's design size
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height, between: log-blend
    float constantScale = 1.0f;       // ConstantPixelSize: pixels per unit
    glm::vec2 worldSize{
        400.0f, 300.0f};  // world canvases: size in canvas units (object scale maps to metres)

    // The root canvases of `host` (all when null) on active objects, lowest sorting order first.
    static std::vector<Canvas*> allCanvases(const FrameHost* host = nullptr);
    // The same into `out` (cleared first), so a caller asking every frame can keep its buffer.
    static void allCanvases(const FrameHost* host, std::vector<Canvas*>& out);

    // Pixels per canvas unit (1 for world canvases, whose object scale does it).
    float scaleFactor() const;
    // The window pixels the canvas covers, origin bottom-left (camera canvases: the viewport).
    Rect pixelRect() const;
    // The canvas's own rectangle in canvas units.
    Rect rootRect() const;
    // World canvases: canvas units to world. Others: identity.
    glm::mat4 worldMatrix() const;
    // A canvas-unit point in draw space (pixels for screen canvases).
    glm::vec2 toDrawSpace(glm::vec2 canvasPoint) const;
    // The camera that sees a world or camera canvas (its own, else the main camera), or null.
    Camera* eventCamera() const;
    // A window pixel (origin bottom-left) as a canvas-unit point; false when it misses a world
    // canvas's plane.
    bool screenToCanvasPoint(glm::vec2 screen, glm::vec2& canvasPoint) const;
    // A canvas-unit point in window pixels (origin bottom-left).
    glm::vec2 canvasToScreenPoint(glm::vec2 canvasPoint) const;

    // Calls `f` on every enabled graphic of active objects in draw order (bottom first).
    void forEachGraphic(const std::function<void(Graphic&)>& f) const;
    // The same graphics in the same order, from a list kept while the host's objects stay as
    // they were (same parents and children, active states and components), for callers that
    // ask every frame. `f` must not change the objects below the canvas.
    template <class F>
    void forEachGraphicKept(F&& f) const {
        for (Graphic* g : keptGraphics()) {
            if (!g->isDestroyed() && g->enabled()) f(*g);
        }
    }
    // The last of those graphics in draw order (the topmost) for which `f` is true, or null:
    // the graphics are tried from the top down and the first found ends the search.
    template <class F>
    Graphic* topmostGraphicKept(F&& f) const {
        const auto& kept = keptGraphics();
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            Graphic* g = *it;
            if (!g->isDestroyed() && g->enabled() && f(*g)) return g;
        }
        return nullptr;
    }
    // Appends the canvas's triangles to `list` in draw space.
    void buildDrawList(DrawList2D& list) const;

    // Joins and leaves the canvas list.
    void onEnable() override;
    void onDisable() override;
    ~Canvas() override;

  private:
    // Every graphic that is not destroyed on the active objects below, in draw order (enabled
    // or not: the flag is read at each visit), rebuilt when the host's hierarchy changed.
    const std::vector<Graphic*>& keptGraphics() const;
    void keepGraphicsBelow(const GameObject& o) const;
    // True when an ancestor carries a canvas (this one is then part of that one), kept while
    // the host's hierarchy stays.
    bool nestedInCanvas() const;
    mutable std::uint64_t nestedVersion_ = 0;  // 0: not worked out yet
    mutable bool nested_ = false;
    mutable std::vector<Graphic*> kept_;
    mutable std::uint64_t keptVersion_ = 0;
    mutable bool keptValid_ = false;

    // The last screen-size scale factor and the bits of what it was worked out from (pixel
    // size, reference resolution, match): it takes logarithms, and layout asks for it often.
    mutable std::uint32_t scaleKey_[5] = {};
    mutable float scale_ = 0.0f;  // 0: nothing kept yet
};

}  // namespace eng
