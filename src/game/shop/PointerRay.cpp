/*
 * Turns a pointer release into the name of the scene object under it. releasedButtonName first
 * rules out frames without a release and the screen's opening frame, then has pointerRay cast
 * through the camera into the physics world, and finally plays the click sound and logs the hit.
 * Callers compare the returned name with their own buttons.
 */
#include "game/shop/PointerRay.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/audio/SoundController.h"

namespace game {

std::optional<eng::RaycastHit> pointerRay(const eng::Camera* camera, const eng::ControlInput& input,
                                          float maxDistance) {
    if (!camera) return std::nullopt;
    // The world comes from the camera's own host, so the ray tests the scene that camera belongs
    // to.
    auto* world = eng::PhysicsWorld::of(camera->host());
    if (!world) return std::nullopt;
    // The pointer counts from the top-left, the camera's screen from the bottom-left.
    const glm::vec2 p = input.pointerPosition();
    // Flips Y between the two origins: on a screen 1080 high, a pointer at Y 100 becomes 980.
    const eng::Ray ray =
        camera->screenPointToRay({p.x, static_cast<float>(eng::Screen::height()) - p.y});
    return world->raycast(ray.origin, ray.direction, maxDistance);
}

std::string releasedButtonName(eng::Component& screen, const eng::Camera* camera, float reach,
                               std::uint64_t openedFrame) {
    const auto* input = eng::current<eng::ControlInput>();
    if (!input || !input->pointerUp()) return {};
    // The release that opened the screen may still be reported in this frame, so it is dropped
    // before any ray is cast.
    if (screen.host().clock().frameCount == openedFrame) return {};
    auto hit = pointerRay(camera, *input, reach);
    if (!hit || !hit->gameObject) return {};
    // Sounds for whatever object was hit, even one whose name the calling screen does not handle.
    if (auto* sound = SoundController::Static.get()) sound->swithAudioSources(sound->clickSound);
    std::string name = hit->gameObject->name();
    eng::logger("shop")->info("{}    {}", screen.gameObject().name(), name);
    return name;
}

}  // namespace game
