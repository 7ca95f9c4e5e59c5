// A pointer that rests while the UI changes under it: the event system keeps its list of
// graphics per canvas between frames, so every change that decides what is under the pointer
// must show in the next frame's hover and in a click made there.
#include "UiTestSupport.h"

#include "engine/render/Camera.h"

#include <map>
#include <string>

namespace eng::test {
namespace {

constexpr glm::vec2 kRest{150, 150};  // where the pointer rests (window pixels, bottom-left)

class UiStillPointer : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        eventObject().addComponent<PointerInputModule>();
    }
    // A counted button with its lower-left corner at `pos` of `parent` (the canvas by default).
    Button& counted(const char* name, glm::vec2 pos, GameObject* parent = nullptr) {
        Button& b = button(name, parent, {0, 0}, {200, 100}, pos);
        b.getComponent<UiRect>()->pivot = {0, 0};
        b.addListener([this, name] { clicks_.push_back(name); });
        buttons_[name] = &b;
        return b;
    }
    // The pointer goes to the resting place, without a press.
    void rest() {
        const glm::vec2 p = EventSystem::toInputCoordinates(kRest);
        frame([&] { input_.scriptPointer(p.x, p.y, false); });
    }
    // The names of the highlighted buttons ("" when none).
    std::string hovered() const {
        std::string out;
        for (const auto& [name, b] : buttons_) {
            if (b->isHighlighted()) out += (out.empty() ? "" : ",") + name;
        }
        return out;
    }
    // What a fresh walk of every canvas in pointer order finds topmost at `screen`, by name.
    std::string freshTopmost(glm::vec2 screen) {
        auto canvases = Canvas::allCanvases(&host_);
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            const bool ao = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
            const bool bo = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
            if (ao != bo) return ao;
            return a->sortingOrder > b->sortingOrder;
        });
        for (Canvas* c : canvases) {
            glm::vec2 cp;
            if (!c->screenToCanvasPoint(screen, cp)) continue;
            const Graphic* top = nullptr;
            c->forEachGraphic([&](Graphic& g) {
                if (!g.raycastTarget || g.color.a * g.tint().a <= 0.0f || !g.rect()) return;
                if (g.rect()->canvasRect().contains(cp)) top = &g;
            });
            if (top) return top->gameObject().name();
        }
        return "";
    }
    std::string keptTopmost(glm::vec2 screen) {
        auto hits = events_->raycastAll(screen);
        return hits.empty() ? "" : hits.front()->gameObject().name();
    }

    std::map<std::string, Button*> buttons_;
    std::vector<std::string> clicks_;
};

class StillPointerCases;

struct StillCase {
    const char* what;
    std::function<void(StillPointerCases&)> setUp;   // builds more widgets
    std::function<void(StillPointerCases&)> change;  // changes them under the resting pointer
    std::string before, after;                       // the hovered button before and after
};
void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.what;
}

class StillPointerCases : public UiStillPointer, public ::testing::WithParamInterface<StillCase> {
  public:
    // Gives the cases the fixture's helpers.
    Button& make(const char* name, glm::vec2 pos, GameObject* parent = nullptr) {
        return counted(name, pos, parent);
    }
    GameObject& container(const char* name) {
        auto& o = host_.createObject(name, &canvas_->gameObject());
        o.addComponent<UiRect>().stretch();
        return o;
    }
    Button& at(const std::string& name) { return *buttons_.at(name); }
    // Counts the clicks and hover of a button made by the case itself.
    void track(const char* name, Button& b) {
        buttons_[name] = &b;
        b.addListener([this, name] { clicks_.push_back(name); });
    }
    GameObject& canvasObject() { return canvas_->gameObject(); }
    Canvas& canvas() { return *canvas_; }
    FrameHost& host() { return host_; }
};

TEST_P(StillPointerCases, HoverAndClicksFollowTheChange) {
    const StillCase& k = GetParam();
    make("A", {100, 100});  // under the resting place
    make("B", {600, 400});  // elsewhere
    if (k.setUp) k.setUp(*this);
    rest();
    rest();
    ASSERT_EQ(hovered(), k.before);
    k.change(*this);
    rest();
    EXPECT_EQ(hovered(), k.after);
    EXPECT_EQ(keptTopmost(kRest), freshTopmost(kRest));
    // A click where the pointer rests lands on what is hovered.
    clicks_.clear();
    clickAt(kRest);
    if (k.after.empty()) {
        EXPECT_TRUE(clicks_.empty());
    } else {
        EXPECT_EQ(clicks_, (std::vector<std::string>{k.after}));
    }
}

const StillCase kStillCases[] = {
    {"AButtonMovesUnderThePointer", nullptr,
     [](StillPointerCases& c) {
         c.at("B").getComponent<UiRect>()->anchoredPosition = {110, 110};
     },
     "A", "B"},
    {"TheHoveredButtonMovesAway", nullptr,
     [](StillPointerCases& c) {
         c.at("A").getComponent<UiRect>()->anchoredPosition = {700, 100};
     },
     "A", ""},
    {"AWidgetIsSwitchedOnUnderIt",
     [](StillPointerCases& c) {
         c.make("C", {120, 120}).gameObject().setActive(false);
     },
     [](StillPointerCases& c) { c.at("C").gameObject().setActive(true); }, "A", "C"},
    {"ItsParentIsSwitchedOn",
     [](StillPointerCases& c) {
         auto& box = c.container("Box");
         box.setActive(false);
         c.make("C", {120, 120}, &box);
     },
     [](StillPointerCases& c) { c.canvasObject().findChild("Box")->setActive(true); }, "A", "C"},
    {"TheHoveredWidgetIsSwitchedOff", nullptr,
     [](StillPointerCases& c) { c.at("A").gameObject().setActive(false); }, "A", ""},
    {"ItsGraphicIsDisabled", nullptr,
     [](StillPointerCases& c) { c.at("A").getComponent<Image>()->setEnabled(false); }, "A", ""},
    {"ItsGraphicIsDisabledThenEnabledAgain",
     [](StillPointerCases& c) { c.at("A").getComponent<Image>()->setEnabled(false); },
     [](StillPointerCases& c) { c.at("A").getComponent<Image>()->setEnabled(true); }, "", "A"},
    {"ItsGraphicIsDestroyed", nullptr,
     [](StillPointerCases& c) { c.host().destroy(*c.at("A").getComponent<Image>()); }, "A", ""},
    {"ItStopsCatchingThePointer", nullptr,
     [](StillPointerCases& c) { c.at("A").getComponent<Image>()->raycastTarget = false; }, "A", ""},
    {"ItFadesOut", nullptr,
     [](StillPointerCases& c) { c.at("A").getComponent<Image>()->setAlpha(0.0f); }, "A", ""},
    {"ANewButtonIsMadeOnTop", nullptr,
     [](StillPointerCases& c) {
         c.make("D", {120, 120});
     },
     "A", "D"},
    {"AGraphicIsAddedToAnObjectOnTop",
     [](StillPointerCases& c) {
         auto& o = c.host().createObject("E", &c.canvasObject());
         // A rectangle on top, with nothing that catches the pointer yet.
         o.addComponent<UiRect>().anchorAt({0, 0}, {200, 100}, {120, 120}, {0, 0});
     },
     [](StillPointerCases& c) {
         auto& o = *c.canvasObject().findChild("E");
         o.addComponent<Image>();
         c.track("E", o.addComponent<Button>());
     },
     "A", "E"},
    {"AButtonBelowIsMovedToTheEndOfItsParent",
     [](StillPointerCases& c) {
         c.make("C", {120, 120});
     },
     [](StillPointerCases& c) {
         // As the menus' focus frame does: away to another parent and back, now drawn last.
         auto& a = c.at("A").gameObject();
         a.setParent(&c.at("B").gameObject(), false);
         a.setParent(&c.canvasObject(), false);
     },
     "C", "A"},
    {"AButtonIsMovedUnderAnotherParentOnTop",
     [](StillPointerCases& c) {
         auto& box = c.container("Box");
         c.make("C", {120, 120}, &box);
         c.container("Top");
     },
     [](StillPointerCases& c) {
         c.at("A").gameObject().setParent(c.canvasObject().findChild("Top"), false);
     },
     "C", "A"},
    {"TheCanvasIsDisabled", nullptr, [](StillPointerCases& c) { c.canvas().setEnabled(false); },
     "A", ""},
    {"TheCanvasObjectIsHidden", nullptr,
     [](StillPointerCases& c) { c.canvasObject().setActive(false); }, "A", ""},
    {"ACanvasAboveAppears",
     [](StillPointerCases& c) {
         auto& o = c.host().createObject("Above");
         o.addComponent<Canvas>().sortingOrder = 5;
         c.make("F", {120, 120}, &o);
         o.setActive(false);
     },
     [](StillPointerCases& c) { c.host().findAny("Above")->setActive(true); }, "A", "F"},
    {"TheScreenGrowsAndTheLayoutScalesAway", nullptr,
     [](StillPointerCases&) { Screen::setSize(2560, 1440); }, "A", ""},
    {"TheReferenceResolutionChanges", nullptr,
     [](StillPointerCases& c) {
         // Twice the units on the same pixels: A's corner at (100, 100) units is now at
         // (50, 50) pixels and its far corner at (150, 100) pixels, off the resting place.
         c.canvas().referenceResolution = {2560, 1440};
     },
     "A", ""},
};

INSTANTIATE_TEST_SUITE_P(Changes, StillPointerCases, ::testing::ValuesIn(kStillCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Headset canvases hang in the world and move with the head: a button brought under a still
// pointer by moving its canvas (or the camera) gets the hover and the click.
TEST_F(UiStillPointer, AWorldCanvasMovingUnderTheStillPointerGetsTheHover) {
    auto& camObj = host_.createObject("Main Camera");
    camObj.setTag("MainCamera");
    Camera& camera = camObj.addComponent<Camera>();
    canvas_->renderMode = CanvasRenderMode::WorldSpace;
    canvas_->worldSize = {400, 200};
    canvas_->transform().setPosition({3, 0, 10});
    canvas_->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    Button& sign = button("Sign", nullptr, {0.5f, 0.5f}, {100, 100});
    buttons_["Sign"] = &sign;
    sign.addListener([this] { clicks_.push_back("Sign"); });
    const glm::vec3 ahead = camera.worldToScreenPoint({0, 0, 10});
    const glm::vec2 rest{ahead.x, ahead.y};
    const glm::vec2 p = EventSystem::toInputCoordinates(rest);
    frame([&] { input_.scriptPointer(p.x, p.y, false); });
    EXPECT_FALSE(sign.isHighlighted());
    canvas_->transform().setPosition({0, 0, 10});  // the canvas comes in front of the camera
    frame();
    EXPECT_TRUE(sign.isHighlighted());
    camObj.transform().setPosition({-3, 0, 0});  // the camera turns away from it
    frame();
    EXPECT_FALSE(sign.isHighlighted());
    camObj.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_TRUE(sign.isHighlighted());
    clickAt(rest);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Sign"}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Before the pointer has been anywhere its position is only the default corner: a button
// lying there is not hovered until the pointer really comes, and then at once.
TEST_F(UiStillPointer, APointerThatWasNeverAnywhereHoversNothing) {
    // The default position, (0, 0) from the top left, in the canvas' bottom-left pixels.
    const glm::vec2 corner = EventSystem::fromInputCoordinates({0, 0});
    counted("corner", corner - glm::vec2(0, 50));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(hovered(), "");
    const glm::vec2 p = EventSystem::toInputCoordinates(corner + glm::vec2(10, -10));
    frame([&] { input_.scriptPointer(p.x, p.y, false); });
    EXPECT_EQ(hovered(), "corner");
}

}  // namespace
}  // namespace eng::test
