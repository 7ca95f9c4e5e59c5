// The garage's showcase stage: a lit garage with a turntable, where the selected bike drives in.

#include "content/menu/GarageParts.h"
#include "content/menu/ShopStage.h"
#include "content/ride/bikes/CoreBikes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/BIKESelection.h"
#include "game/garage/BikeMove.h"
#include "game/garage/BikeStore.h"
#include "game/garage/WheleRotation.h"

#include <memory>

namespace content::menu::garage {

namespace {

// Assembles the showcase as one object tree: camera and lights, the room and turntable, three
// position markers, then a bike for each core model. The stage is moved to its far-off origin
// first, because later steps mix offsets local to the stage with world positions. Every bike's
// BikeMove is given the same three markers, and each bike goes into both the caller's list and the
// stage's BikeStore in model order. The stage is switched off at the end, and the caller decides
// when it shows.
std::shared_ptr<eng::Material> litMaterial(const char* name, vec4 color, float specular = 0.2f) {
    auto m = std::make_shared<eng::Material>(name, color);
    m->setFloat("_Specular", specular);
    return m;
}

// Makes a bare child at an offset local to the stage. The lamp and the bikes' stopping points use
// it, so the k...Position constants are offsets from the stage and not world positions.
eng::GameObject& point(eng::FrameHost& host, const char* name, eng::GameObject& stage, vec3 at) {
    auto& o = host.createObject(name, &stage);
    o.transform().setLocalPosition(at);
    return o;
}

}  // namespace

eng::GameObject& buildShowcase(eng::FrameHost& host,
                               std::vector<eng::Ref<eng::GameObject>>& bikes) {
    auto& stage = host.createObject("Showcase");
    stage.transform().setPosition(kShowcaseOrigin);

    auto& camObject = host.createObject("ShowcaseCamera", &stage);
    camObject.transform().setLocalPosition({0.9f, 2.3f, -7.6f});
    // The target is a world point, hence the added origin; without it the camera would turn
    // towards the scene's centre. From a height of 2.3 it looks at 0.55 over a distance of 7.6, a
    // downward tilt of about 13 degrees.
    camObject.transform().lookAt(kShowcaseOrigin + vec3(0.9f, 0.55f, 0.0f));
    auto& cam = camObject.addComponent<eng::Camera>();
    cam.fieldOfView = 36.0f;
    cam.nearClip = 0.3f;
    // The wall is 16.6 units from the camera, well inside this range, while the coin stages start
    // 500 units away and stay out of view.
    cam.farClip = 90.0f;
    cam.depth = 1.0f;
    cam.clearFlags = eng::ClearFlags::SolidColor;
    cam.backgroundColor = {0.05f, 0.06f, 0.10f, 1.0f};

    auto& sun = host.createObject("ShowcaseKeyLight", &stage);
    sun.transform().setLocalEulerAngles({42, -35, 0});
    auto& key = sun.addComponent<eng::Light>();
    key.intensity = 1.05f;
    auto& lamp = point(host, "ShowcaseLamp", stage, {0.5f, 4.0f, -1.5f});
    auto& warm = lamp.addComponent<eng::Light>();
    warm.type = eng::LightType::Point;
    warm.color = {1.0f, 0.86f, 0.62f, 1.0f};
    warm.intensity = 1.3f;
    warm.range = 11.0f;

    // The garage: a dark floor, a back wall with light strips, the turntable with a glowing rim.
    auto& floor = host.createObject("ShowcaseFloor", &stage);
    floor.addComponent<eng::MeshRenderer>(
        eng::MeshBuilder::plane(80, 40),
        litMaterial("GarageFloor", {0.09f, 0.10f, 0.12f, 1}, 0.3f));
    auto& wall = host.createObject("ShowcaseWall", &stage);
    // Centred at height 6, the 12-high wall stands on the floor at 0.
    wall.transform().setLocalPosition({0, 6, 9});
    auto wallMat = std::make_shared<eng::Material>("GarageWall");
    wallMat->unlit = true;
    wallMat->setMainTexture(backdropPicture({0.16f, 0.22f, 0.36f, 1}, {0.05f, 0.06f, 0.10f, 1}));
    wall.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(80, 12), wallMat);
    auto stripMat = std::make_shared<eng::Material>("GarageStrip", vec4(0.45f, 0.55f, 0.75f, 1));
    stripMat->unlit = true;
    for (int i = 0; i < 7; ++i) {
        auto& strip = host.createObject("ShowcaseStrip", &stage);
        // The strips run from x -9 to 10.2 in steps of 3.2, so at 2.4 wide they leave gaps of 0.8.
        // At z 8.9 they sit just in front of the wall at 9, which keeps the two surfaces from
        // flickering through each other.
        strip.transform().setLocalPosition({-9.0f + i * 3.2f, 1.1f, 8.9f});
        strip.addComponent<eng::MeshRenderer>(eng::MeshBuilder::quad(2.4f, 0.3f), stripMat);
    }
    auto rimMat = std::make_shared<eng::Material>("TurntableRim", vec4(1.0f, 0.78f, 0.2f, 1));
    rimMat->unlit = true;
    auto& rim = host.createObject("TurntableRim", &stage);
    // The rim is wider than the turntable (2.45 against 2.3) and lower, so it shows as a bright
    // band around the edge. Both take x and z from kLastParkPosition, which keeps them under the
    // parked bike.
    rim.transform().setLocalPosition({kLastParkPosition.x, 0.03f, kLastParkPosition.z});
    rim.addComponent<eng::MeshRenderer>(eng::MeshBuilder::cylinder(2.45f, 0.06f, 48), rimMat);
    auto& table = host.createObject("Turntable", &stage);
    // A thickness of 0.12 centred at 0.06 puts the top at 0.12, the height of the bike positions.
    // Changing one means changing the other.
    table.transform().setLocalPosition({kLastParkPosition.x, 0.06f, kLastParkPosition.z});
    table.addComponent<eng::MeshRenderer>(
        eng::MeshBuilder::cylinder(2.3f, 0.12f, 48, vec4(1), false),
        litMaterial("Turntable", {0.20f, 0.22f, 0.26f, 1}, 0.6f));

    auto& first = point(host, "FirstPosition", stage, kFirstPosition);
    auto& park = point(host, "parkposition", stage, kParkPosition);
    auto& last = point(host, "LastParkPostion", stage, kLastParkPosition);

    auto& store = stage.addComponent<game::BikeStore>();
    for (int i = 0; i < CoreBikes::kCount; ++i) {
        auto& bike = host.instantiate(CoreBikes::showcaseTemplate(i), &stage);
        // Copies the marker's world position, x = 3000 - 16 = 2984, so each bike begins at the
        // start of its drive.
        bike.transform().setPosition(first.transform().position());
        auto* front = bike.findChild("FrontWheel");
        auto* rear = bike.findChild("RearWheel");
        // A model may lack a wheel of this name. The spin component is then left out, and BikeMove
        // receives a null for that wheel.
        if (front) front->addComponent<game::WheleRotation>();
        if (rear) rear->addComponent<game::WheleRotation>();
        auto& move = bike.addComponent<game::BikeMove>();
        move.FirstPosition = &first;
        move.parkposition = &park;
        move.LastParkPostion = &last;
        move.WheelFront = front;
        move.WheelBack = rear;
        // Only the bike whose place in the loop equals BIKEIndex starts active; index 2 shows the
        // third model.
        bike.setActive(i == game::BIKESelection::BIKEIndex);
        // Both lists are filled in the same pass, so a model's index picks the same bike in
        // either. That holds only if the caller's list arrives empty.
        bikes.emplace_back(&bike);
        store.bikes.emplace_back(&bike);
    }
    stage.setActive(false);
    return stage;
}

}  // namespace content::menu::garage
