// The world-space drive buttons: brake, nitrous and throttle, round textured quads in front of
// the ride camera that the HUD's ray finds by name.

#include "content/ride/hud/HudDriveButtons.h"
#include "content/ride/hud/HudTextures.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh3D.h"

#include <memory>
#include <string>

namespace content::ridehud {

namespace {

using glm::vec4;

// One world-space drive button: a round textured quad with a caption and a trigger box that
// the HUD's ray finds by the object's name.
eng::MeshRenderer& driveButton(eng::FrameHost& host, eng::GameObject& parent,
                               const std::string& name, const std::string& caption, vec4 tint,
                               const std::shared_ptr<eng::Texture>& released) {
    static const auto quad = eng::MeshBuilder::quad(1.0f, 1.0f);
    auto& o = host.createObject(name, &parent);
    auto material = std::make_shared<eng::Material>(name, tint);
    material->unlit = true;
    material->transparent = true;
    material->fog = false;
    material->setMainTexture(released);
    auto& renderer = o.addComponent<eng::MeshRenderer>(quad, material);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.setSize({1.0f, 1.0f, 0.05f});
    box.setTrigger(true);  // found by rays, pushes nothing
    box.setRayOnly(true);  // and floats in front of the camera, overlapping nothing it cares about
    auto& text = host.createObject(name + "Text", &o);
    text.transform().setLocalPosition({0.0f, 0.0f, -0.02f});
    auto& mesh = text.addComponent<eng::TextMesh3D>();
    mesh.text = caption;
    mesh.characterSize = 0.24f;
    mesh.color = vec4(1.0f);
    return renderer;
}

}  // namespace

// Placed first in the scene, so they follow the camera before the HUD casts its ray each frame.
DriveControls buildDriveControls(eng::FrameHost& host) {
    DriveControls d;
    auto& gameplayBtn = host.createObject("gameplayBtn");
    auto& rig = gameplayBtn.addComponent<HudDriveButtons>();
    auto& controlButtons = host.createObject("controlButtons", &gameplayBtn);
    const auto released = HudTextures::roundButton(vec4(1.0f), false);
    const auto pressed = HudTextures::roundButton(vec4(1.0f), true);
    auto& brake = driveButton(host, controlButtons, "BrakeButton", "BRAKE",
                              {0.95f, 0.30f, 0.25f, 0.9f}, released);
    auto& nitro = driveButton(host, controlButtons, "NitrousButton", "NOS",
                              {0.30f, 0.70f, 1.00f, 0.9f}, released);
    auto& race = driveButton(host, controlButtons, "RaceButton", "GAS", {0.35f, 0.85f, 0.40f, 0.9f},
                             released);
    rig.slots = {{&brake.gameObject(), {0.08f, 0.16f}},
                 {&nitro.gameObject(), {0.755f, 0.16f}},
                 {&race.gameObject(), {0.92f, 0.16f}}};
    d.gameplayBtn = &gameplayBtn;
    d.rig = &rig;
    d.controlButtons = &controlButtons;
    d.brake = &brake;
    d.nitro = &nitro;
    d.race = &race;
    d.released = released;
    d.pressed = pressed;
    return d;
}

}  // namespace content::ridehud
