// The script's UI commands, headless: click, tap, window; screenshot without a context.
#include "UiTestSupport.h"

#include "engine/app/UiScriptCommands.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace eng::test {
namespace {

class UiScript : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        eventObject().addComponent<PointerInputModule>();
        // Commands hand their input over as actions, kept in `queued_` until a frame plays them.
        // The other callback lets a command run frames itself, which is how uiClickCommand can
        // finish a whole click before it returns.
        ctx_.queueInput = [this](std::function<void()> a) { queued_.push_back(std::move(a)); };
        ctx_.runFrame = [this] { frame(); };
    }
    // Bound to the fixture's own host and input, so a command acts on the same objects that the
    // test looks at.
    UiScriptContext ctx_{host_, input_, nullptr, {}, {}};
};

TEST_F(UiScript, ClickPressesTheNamedButtonThroughTheDispatcher) {
    Button& b = button("PlayButton", nullptr, {1, 0}, {100, 50}, {-60, 40});
    button("Cover", nullptr, {0, 1}, {100, 100});
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    // A command answers with an empty string when it worked and with a message when it did not.
    EXPECT_EQ(uiClickCommand(ctx_, {"PlayButton"}), "");
    EXPECT_EQ(clicks, 1);
    // An interactable button drawn over it takes the click instead.
    Button& over = button("Over", nullptr, {1, 0}, {300, 300}, {-60, 40});
    int overClicks = 0;
    over.addListener([&] { ++overClicks; });
    EXPECT_EQ(uiClickCommand(ctx_, {"PlayButton"}), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(overClicks, 1);
}

// Three separate refusals: no such object, an object without a place in the UI, and no argument at
// all.
TEST_F(UiScript, ClickReportsWhatIsWrong) {
    host_.createObject("NotUi");
    EXPECT_NE(uiClickCommand(ctx_, {"Missing"}).find("no active object"), std::string::npos);
    EXPECT_NE(uiClickCommand(ctx_, {"NotUi"}).find("not a UI element"), std::string::npos);
    EXPECT_NE(uiClickCommand(ctx_, {}).find("usage"), std::string::npos);
}

TEST_F(UiScript, FingersHoldApartAndLiftOnTheirOwn) {
    button("PlayButton", nullptr, {0, 0}, {100, 100}, {100, 100});
    const auto touchOf = [this](int id) -> const Touch* {
        for (const Touch& t : input_.touches())
            if (t.id == id) return &t;
        return nullptr;
    };
    EXPECT_EQ(uiFingerCommand(ctx_, {"down", "0", "PlayButton"}), "");
    EXPECT_EQ(uiFingerCommand(ctx_, {"down", "3", "700", "20.5"}), "");
    frame();
    ASSERT_EQ(input_.touches().size(), 2u);
    ASSERT_NE(touchOf(0), nullptr);
    // Touch ids are not the script's finger numbers: finger 3 is the second to land and shows up
    // as touch 1.
    ASSERT_NE(touchOf(1), nullptr);
    // The button's centre, in the input's top-left pixels.
    EXPECT_EQ(touchOf(0)->position, EventSystem::toInputCoordinates({100, 100}));
    EXPECT_EQ(touchOf(1)->position, glm::vec2(700, 20.5f));
    EXPECT_TRUE(input_.pointerHeld()) << "the first finger drives the pointer";
    EXPECT_EQ(uiFingerCommand(ctx_, {"move", "3", "710", "30"}), "");
    EXPECT_EQ(uiFingerCommand(ctx_, {"up", "0", "PlayButton"}), "");
    frame();
    // A lifted finger is still listed in the frame where it ends, so both touches can be looked up
    // here.
    EXPECT_EQ(touchOf(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touchOf(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(touchOf(1)->position, glm::vec2(710, 30));
    EXPECT_TRUE(input_.pointerUp());

    // What is wrong is said, and nothing is queued.
    host_.createObject("Hidden").setActive(false);
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // Covers a missing target, an unknown verb, finger numbers outside 0 to 9 or not numeric, a
    // coordinate that parses as a float but is no usable position, and a hidden object.
    const Bad bad[] = {{{"down", "0"}, "usage"},
                       {{"press", "0", "1", "1"}, "usage"},
                       {{"down", "10", "1", "1"}, "0 to 9"},
                       {{"down", "-1", "1", "1"}, "0 to 9"},
                       {{"down", "x", "1", "1"}, "0 to 9"},
                       {{"down", "0", "1", "nan"}, "usage"},
                       {{"down", "0", "Hidden"}, "no active object"}};
    for (const Bad& b : bad) {
        EXPECT_NE(uiFingerCommand(ctx_, b.args).find(b.says), std::string::npos) << b.args[0];
    }
    // The frame before these calls emptied the queue, so anything found now would have come from a
    // refused command.
    EXPECT_TRUE(queued_.empty());
}

TEST_F(UiScript, WindowResizesTheHeadlessLayout) {
    auto& p = panel("corner", nullptr, {1, 1}, {100, 100});
    p.getComponent<UiRect>()->pivot = {1, 1};
    EXPECT_EQ(uiWindowCommand(ctx_, {"640", "360"}), "");
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    // 640x360 is half the reference size, so the scale is 0.5 and the panel of 100 takes 50
    // pixels: x = 640 - 50 = 590 and y = 360 - 50 = 310.
    EXPECT_EQ(p.getComponent<UiRect>()->screenRect(), (Rect{590, 310, 50, 50}));
    // A zero or a word in place of a number is refused, and the size set before has to stay.
    EXPECT_NE(uiWindowCommand(ctx_, {"0", "360"}), "");
    EXPECT_NE(uiWindowCommand(ctx_, {"wide", "360"}), "");
    EXPECT_EQ(Screen::width(), 640);
}

TEST_F(UiScript, TapAimsAtTheProjectedCentreOfTheObjectsRenderers) {
    auto& camObj = host_.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.addComponent<Camera>();
    auto& bike = host_.createObject("Bike");
    bike.transform().setPosition({0, 0, 10});
    auto& body = host_.createObject("Body", &bike);
    // The bike itself has no renderer and stands on the camera's axis. Its body is drawn at (2, 1,
    // 10), so aiming at the object's own position would miss the expected point.
    body.transform().setLocalPosition({2, 1, 0});
    body.addComponent<MeshRenderer>(MeshBuilder::box(), std::make_shared<Material>());
    glm::vec2 p;
    ASSERT_EQ(uiTapPoint(host_, "Bike", p), "");
    const glm::vec3 want = Camera::main()->worldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(p.x, want.x, 1e-3);
    EXPECT_NEAR(p.y, want.y, 1e-3);
    // This puts the body at z = -10, behind the camera, where no point on the screen can stand for
    // it, so an error is expected.
    bike.transform().setPosition({0, 0, -10});
    EXPECT_NE(uiTapPoint(host_, "Bike", p).find("behind"), std::string::npos);
    // The tap lands where the game's ray casts will look.
    bike.transform().setPosition({0, 0, 10});
    EXPECT_EQ(uiTapCommand(ctx_, {"Bike"}), "");
    EXPECT_FLOAT_EQ(input_.pointerPosition().x, want.x);
}

// These tests run without a GL context, so the command must answer with a message that says so.
TEST_F(UiScript, ScreenshotNeedsAContext) {
    EXPECT_NE(uiScreenshotCommand(ctx_, {"x.png"}).find("GL context"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
