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
        ctx_.queueInput = [this](std::function<void()> a) { queued_.push_back(std::move(a)); };
        ctx_.runFrame = [this] { frame(); };
    }
    UiScriptContext ctx_{host_, input_, nullptr, {}, {}};
};

TEST_F(UiScript, ClickPressesTheNamedButtonThroughTheDispatcher) {
    Button& b = button("PlayButton", nullptr, {1, 0}, {100, 50}, {-60, 40});
    button("Cover", nullptr, {0, 1}, {100, 100});
    int clicks = 0;
    b.addListener([&] { ++clicks; });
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

TEST_F(UiScript, ClickReportsWhatIsWrong) {
    host_.createObject("NotUi");
    EXPECT_NE(uiClickCommand(ctx_, {"Missing"}).find("no active object"), std::string::npos);
    EXPECT_NE(uiClickCommand(ctx_, {"NotUi"}).find("not a UI element"), std::string::npos);
    EXPECT_NE(uiClickCommand(ctx_, {}).find("usage"), std::string::npos);
}

TEST_F(UiScript, WindowResizesTheHeadlessLayout) {
    auto& p = panel("corner", nullptr, {1, 1}, {100, 100});
    p.getComponent<UiRect>()->pivot = {1, 1};
    EXPECT_EQ(uiWindowCommand(ctx_, {"640", "360"}), "");
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_EQ(p.getComponent<UiRect>()->screenRect(), (Rect{590, 310, 50, 50}));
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
    body.transform().setLocalPosition({2, 1, 0});
    body.addComponent<MeshRenderer>(MeshBuilder::box(), std::make_shared<Material>());
    glm::vec2 p;
    ASSERT_EQ(uiTapPoint(host_, "Bike", p), "");
    const glm::vec3 want = Camera::main()->worldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(p.x, want.x, 1e-3);
    EXPECT_NEAR(p.y, want.y, 1e-3);
    bike.transform().setPosition({0, 0, -10});
    EXPECT_NE(uiTapPoint(host_, "Bike", p).find("behind"), std::string::npos);
    // The tap lands where the game's ray casts will look.
    bike.transform().setPosition({0, 0, 10});
    EXPECT_EQ(uiTapCommand(ctx_, {"Bike"}), "");
    EXPECT_FLOAT_EQ(input_.pointerPosition().x, want.x);
}

TEST_F(UiScript, ScreenshotNeedsAContext) {
    EXPECT_NE(uiScreenshotCommand(ctx_, {"x.png"}).find("GL context"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
