#pragma once
// A view into the scene. Screen points are in pixels of the whole window with the origin at the
// bottom-left corner (y up), like Unity; ControlInput's pointer is top-left, so flip y with
// Screen::height() - y before asking for a ray.

#include "engine/core/Component.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class FrameHost;

// How a camera projects.
enum class Projection { Perspective, Orthographic };
// What a camera clears its viewport to before drawing.
enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
  public:
    Projection projection = Projection::Perspective;       // perspective or orthographic
    float fieldOfView = 60.0f;                             // vertical, degrees
    float nearClip = 0.3f;                                 // near plane distance
    float farClip = 1000.0f;                               // far plane distance
    float orthographicSize = 5.0f;                         // half the view height (orthographic)
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};                 // 0..1 of the window, origin bottom-left
    float depth = 0.0f;                                    // lower depths draw first
    ClearFlags clearFlags = ClearFlags::Sky;               // sky, colour, depth only or nothing
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // the SolidColor clear
    float aspectOverride = 0.0f;                           // > 0 replaces the window's aspect

    // The main camera: the first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object (of `host` when given), lowest depth first.
    static std::vector<Camera*> allCameras(const FrameHost* host = nullptr);
    // The cameras that are enabled, in the order they joined (of every host, and unsorted:
    // allCameras without building a list).
    static const std::vector<Camera*>& enabledCameras();

    // Width over height of the viewport in the window (or the override).
    float aspect() const;
    // The viewport in window pixels, origin bottom-left.
    Rect pixelRect() const;
    // World to view (left-handed, looking along the object's forward).
    glm::mat4 viewMatrix() const;
    // View to clip space (OpenGL depth range -1..1).
    glm::mat4 projectionMatrix() const;
    // projection × view.
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // A world point in window pixels (origin bottom-left); z is the distance in front of the
    // camera in world units (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // A world point in viewport units (0..1 across this camera's viewport); z as above.
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The ray from the near plane through a window pixel (origin bottom-left), for ray casts.
    Ray screenPointToRay(glm::vec2 screen) const;
    // The world point at window pixel (x, y) and distance z in front of the camera.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

    // screenToWorldPoint for many points of the camera as it stands now: the viewport, the
    // inverse view-projection and the camera's axis and place are taken once, and each point
    // comes out of the same sums. Ask for a new one once the camera has moved.
    class ScreenToWorld {
      public:
        glm::vec3 operator()(const glm::vec3& screen) const;

      private:
        friend class Camera;
        Rect rect_;
        glm::mat4 inverse_{1.0f};
        glm::vec3 forward_{0.0f};
        glm::vec3 eye_{0.0f};
    };
    ScreenToWorld screenToWorld() const;

    // Joins and leaves the camera list.
    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

  private:
    // The inverse of viewProjection, kept while the pose, the projection and the aspect it was
    // made from stay (screen points are turned into rays many times a frame).
    const glm::mat4& inverseViewProjection() const;
    struct InverseKey {
        std::uint64_t version = 0;  // of the transform; 0: nothing kept yet
        Projection projection = Projection::Perspective;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0, aspect = 0;
        bool operator==(const InverseKey&) const = default;
    };
    mutable InverseKey inverseKey_;
    mutable glm::mat4 inverse_{1.0f};
};

}  // namespace eng
