#pragma once
// The OpenGL backend (3.3 core on desktop, shaders that also build as GLSL ES 3.00). Draws a
// camera's view: clear or gradient sky, opaque renderers grouped by (mesh, submesh, material)
// into instanced draws, then transparent ones back to front, all lit (sun, hemisphere ambient,
// up to four point lights) and fogged. Also draws the UI's 2D lists. Needs a current GL
// context for everything but construction.

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class FrameHost;

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;   // glDraw* calls
    int instances = 0;   // renderer submeshes drawn
    long triangles = 0;  // triangles submitted
    int culled = 0;      // renderer submeshes outside the view or past the end of the fog
};

class GlRenderer {
  public:
    // Holds no GL objects until init().
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the buffers in the current context; false (logged) when
    // that fails, and then every draw does nothing.
    bool init();
    bool ready() const { return ready_; }
    // Starts a frame on a framebuffer of this size in pixels; resets the stats.
    void beginFrame(int framebufferWidth, int framebufferHeight);
    // Clears the whole framebuffer to a colour (what shows where no camera draws).
    void clearAll(glm::vec4 color);
    // From here on the 3D views (and the depth-tested lists drawn into them) go to an offscreen
    // target of `scale` times the framebuffer's size, their rects scaled to match (see
    // RenderScale). True when they do: the scale is below 1 and the target could be made; at 1
    // (or when it cannot be made) they draw straight into the framebuffer as before.
    bool beginScaledViews(float scale);
    // Stretches the target over the whole framebuffer with a linear filter; what is drawn next
    // (the UI) goes to the framebuffer at its own resolution.
    void endScaledViews();
    // The size the 3D views are drawn at in this frame: the framebuffer's unless scaled.
    int viewsWidth() const { return viewsWidth_; }
    int viewsHeight() const { return viewsHeight_; }
    // Draws the renderers of `host` (all hosts when null) as `camera` sees them, inside the
    // camera's viewport; the scissor keeps side-by-side views apart.
    void renderCamera(const Camera& camera, const FrameHost* host = nullptr);
    // Draws a UI list with `mvp` mapping its positions to clip space; `scissor` (pixels, origin
    // bottom-left) bounds it; depth-tested when drawn into a 3D view.
    void drawList(const DrawList2D& list, const glm::mat4& mvp, const Rect& scissor,
                  bool depthTest = false);
    // Waits until the GPU has finished every command given so far.
    void finish() const;
    // The framebuffer's pixels as RGBA8, rows bottom-up.
    std::vector<std::uint8_t> readPixels() const;
    // Logs (once per kind) and returns false when GL reported an error since the last check.
    bool checkErrors(const char* where);

    const RenderStats& stats() const { return stats_; }
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ready_ = false;
    int fbWidth_ = 0;
    int fbHeight_ = 0;
    int viewsWidth_ = 0;
    int viewsHeight_ = 0;
    RenderStats stats_;
};

}  // namespace eng
