// The world-space drive buttons follow the view camera: after every frame each button sits where
// placing it from scratch puts it (the same numbers, bit for bit), whatever moved in between.
#include "content/ride/hud/HudDriveButtons.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace content::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class DriveButtonRig : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Screen::reset();
        auto& camObj = host.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.transform().setPosition({0.5f, 1.6f, -4.0f});
        camObj.transform().setEulerAngles({8.0f, 3.0f, 0.0f});
        camera = &camObj.addComponent<eng::Camera>();
        auto& rigObj = host.createObject("gameplayBtn");
        rigObj.transform().setPosition({0.0f, 0.25f, 1.0f});
        rig = &rigObj.addComponent<HudDriveButtons>();
        parent = &host.createObject("controlButtons", &rigObj);
        parent->transform().setEulerAngles({0.0f, 10.0f, 0.0f});
        const glm::vec2 at[] = {{0.08f, 0.16f}, {0.755f, 0.16f}, {0.92f, 0.16f}};
        const char* names[] = {"BrakeButton", "NitrousButton", "RaceButton"};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = &host.createObject(names[i], parent);
            rig->slots.push_back({buttons[i], at[i]});
        }
        twin = &host.createObject("twin");
    }
    void TearDown() override { eng::Screen::reset(); }

    void frames(int n) { eng::test::runFrames(host, n, kFrame); }

    // Places `twin` (under the button's parent) the way a placement from scratch does and
    // checks the button's local pose against it, bit for bit.
    void expectPlaced(int i) {
        SCOPED_TRACE(buttons[i]->name());
        eng::GameObject& b = *buttons[i];
        twin->setParent(b.parent(), false);
        const eng::Rect px = camera->pixelRect();
        const glm::vec2 vp = rig->slots[static_cast<std::size_t>(i)].viewport;
        const glm::vec3 screen{px.x + vp.x * px.width, px.y + vp.y * px.height, rig->distance};
        twin->transform().setPosition(camera->screenToWorldPoint(screen));
        twin->transform().setRotation(camera->transform().rotation());
        const float h = 2.0f * rig->distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const float size = h * rig->viewShare;
        EXPECT_TRUE(sameBits(b.transform().localPosition(), twin->transform().localPosition()));
        EXPECT_TRUE(sameBits(b.transform().localRotation(), twin->transform().localRotation()));
        EXPECT_EQ(b.transform().localScale(), glm::vec3(size));
        // And it is where the camera shows it: `distance` ahead, at its place of the view.
        const glm::vec3 seen = camera->worldToScreenPoint(b.transform().position());
        EXPECT_NEAR(seen.x, screen.x, 0.05f);
        EXPECT_NEAR(seen.y, screen.y, 0.05f);
        EXPECT_NEAR(seen.z, rig->distance, 1e-4f);
    }
    void expectAllPlaced() {
        for (int i = 0; i < 3; ++i)
            expectPlaced(i);
    }
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

  public:  // the cases below change these
    eng::FrameHost host;
    eng::Camera* camera = nullptr;
    HudDriveButtons* rig = nullptr;
    eng::GameObject* parent = nullptr;
    eng::GameObject* buttons[3] = {};
    eng::GameObject* twin = nullptr;
};

struct RigChange {
    const char* what;
    std::function<void(DriveButtonRig&)> change;
};

class DriveButtonRigChanges : public DriveButtonRig,
                              public ::testing::WithParamInterface<RigChange> {};

void PrintTo(const RigChange& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(DriveButtonRigChanges, ButtonsArePlacedAfresh) {
    frames(2);
    expectAllPlaced();
    GetParam().change(*this);
    frames(1);
    expectAllPlaced();
    frames(1);  // and they stay there while nothing moves
    expectAllPlaced();
}

const RigChange kRigChanges[] = {
    {"TheCameraMoves",
     [](DriveButtonRig& r) {
         r.camera->transform().translate({0.0f, 0.0f, 3.5f});
     }},
    {"TheCameraTurns",
     [](DriveButtonRig& r) {
         r.camera->transform().rotate({0.0f, 25.0f, 4.0f});
     }},
    {"TheButtonsParentMoves",
     [](DriveButtonRig& r) {
         r.parent->transform().setLocalPosition({2.0f, -1.0f, 0.5f});
     }},
    {"TheRigAboveTheParentTurns",
     [](DriveButtonRig& r) {
         r.rig->transform().rotate({0.0f, -30.0f, 0.0f});
     }},
    {"AButtonIsMovedAway",
     [](DriveButtonRig& r) {
         r.buttons[1]->transform().setLocalPosition({9.0f, 9.0f, 9.0f});
     }},
    {"AButtonIsTurned",
     [](DriveButtonRig& r) {
         r.buttons[2]->transform().setLocalEulerAngles({0, 90, 0});
     }},
    {"AButtonLeavesItsParent", [](DriveButtonRig& r) { r.buttons[0]->setParent(nullptr); }},
    {"AButtonMovesToAnotherParent",
     [](DriveButtonRig& r) {
         auto& other = r.host.createObject("other");
         other.transform().setPosition({-3.0f, 2.0f, 7.0f});
         other.transform().setEulerAngles({0.0f, 45.0f, 0.0f});
         r.buttons[2]->setParent(&other);
     }},
    {"TheFieldOfViewWidens", [](DriveButtonRig& r) { r.camera->fieldOfView = 75.0f; }},
    {"TheWindowChangesShape", [](DriveButtonRig&) { eng::Screen::setSize(900, 1200); }},
    {"TheButtonsFloatFurther", [](DriveButtonRig& r) { r.rig->distance = 3.0f; }},
};

INSTANTIATE_TEST_SUITE_P(Changes, DriveButtonRigChanges, ::testing::ValuesIn(kRigChanges),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace content::test
