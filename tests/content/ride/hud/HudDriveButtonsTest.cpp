// The world-space drive buttons follow the view camera: after every frame each button sits where
// placing it from scratch puts it (the same numbers, bit for bit), whatever moved in between, for
// every reader: a script aiming between frames, the HUD's ray for a finger going down or lifting,
// and the drawn frame. An undrawn frame leaves the placing to them.
#include "content/ride/hud/HudDriveButtons.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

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
    void expectPlaced(int i, bool settle = true) {
        SCOPED_TRACE(buttons[i]->name());
        // A reader outside the frame settles first, as a script's aim does.
        if (settle) host.settle();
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
    void expectAllPlaced(bool settle = true) {
        for (int i = 0; i < 3; ++i)
            expectPlaced(i, settle);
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

// Reads a button in update, after the rig (as the HUD's ray does), or as the frame is drawn.
struct ButtonReader : eng::Component {
    std::function<void()> read;
    void update() override {
        if (read) read();
    }
};

// The readers inside the frame find the buttons placed for the camera as that reader sees it,
// with no settling: the HUD's ray in a frame a finger goes down or lifts, and the drawing.
TEST_F(DriveButtonRig, ReadersInTheFrameFindThemPlaced) {
    eng::ControlInput input;
    input.setWindowSize(eng::Screen::width(), eng::Screen::height());
    eng::setCurrent(&input);
    auto& reader = host.createObject("reader").addComponent<ButtonReader>();
    auto frame = [&](std::optional<eng::TouchPhase> finger) {
        input.beginFrame(kFrame);
        if (finger) input.scriptFinger(0, *finger, 40.0f, 40.0f);
        host.runFrame(kFrame);
    };
    frame(std::nullopt);
    int reads = 0;
    for (eng::TouchPhase phase : {eng::TouchPhase::Began, eng::TouchPhase::Ended}) {
        SCOPED_TRACE(static_cast<int>(phase));
        camera->transform().translate({0.3f, 0.0f, 2.0f});
        reader.read = [&] {
            expectAllPlaced(false);
            ++reads;
        };
        frame(phase);
        reader.read = nullptr;
    }
    // Drawn frames: the buttons are placed before the picture is taken.
    host.drawCallback = [&] {
        expectAllPlaced(false);
        ++reads;
    };
    camera->transform().rotate({0.0f, 12.0f, 0.0f});
    frame(std::nullopt);
    camera->transform().translate({0.0f, 0.0f, 1.0f});
    frame(std::nullopt);
    host.drawCallback = nullptr;
    EXPECT_EQ(reads, 4);
    eng::setCurrent<eng::ControlInput>(nullptr);
}

// A script's aim between undrawn frames finds them placed for the camera the frame left.
TEST_F(DriveButtonRig, ASettleFindsThemWhereTheFrameLeftThem) {
    frames(1);
    camera->transform().translate({-1.0f, 0.5f, 4.0f});
    camera->transform().rotate({3.0f, -20.0f, 0.0f});
    frames(1);
    expectAllPlaced();
    // Settling twice places nothing new: a second reader finds the same.
    const glm::vec3 first = buttons[1]->transform().position();
    host.settle();
    EXPECT_EQ(buttons[1]->transform().position(), first);
}

}  // namespace
}  // namespace content::test
