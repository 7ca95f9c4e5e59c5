// The event system: clicks reach the topmost interactable widget; the input modules.
#include "UiTestSupport.h"

#include "engine/input/GamepadSet.h"
#include "engine/input/InputTestSupport.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/TouchInputModule.h"

namespace eng::test {
namespace {

// Puts a PointerInputModule on the event object before each test and logs clicks by button name,
// so a test can check both who was clicked and in what order.
class UiDispatch : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        pointer_ = &eventObject().addComponent<PointerInputModule>();
    }
    // With anchor and pivot both at (0, 0), `pos` is the button's lower-left corner: {100, 100}
    // with the default size spans x 100 to 300 and y 100 to 200. The points clicked in the tests
    // are worked out from this.
    Button& counted(const char* name, glm::vec2 pos, glm::vec2 size = {200, 100},
                    GameObject* parent = nullptr) {
        Button& b = button(name, parent, {0, 0}, size, pos);
        b.getComponent<UiRect>()->pivot = {0, 0};
        // The listener keeps the bare `name` pointer, so the text must outlive the button. The
        // callers pass string literals, which do.
        b.addListener([this, name] { clicks_.push_back(name); });
        return b;
    }
    PointerInputModule* pointer_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(UiDispatch, ClickGoesToTheTopmostButtonOnly) {
    counted("below", {100, 100});
    counted("above", {150, 150});  // later sibling: drawn on top
    clickAt({200, 200});           // where both overlap
    EXPECT_EQ(clicks_, (std::vector<std::string>{"above"}));
    // The upper button starts at (150, 150), so (110, 110) lies left of it and below it, inside
    // the lower button alone.
    clickAt({110, 110});  // only the lower one
    EXPECT_EQ(clicks_, (std::vector<std::string>{"above", "below"}));
    clickAt({1000, 600});  // nothing
    EXPECT_EQ(clicks_.size(), 2u);
}

// A button that is not interactable still counts as the thing hit: the pointer stops there and the
// one below hears nothing. The second click, at the same point with the flag back on, shows that
// the flag alone made the difference.
TEST_F(UiDispatch, NonInteractableButtonGetsNothingAndBlocksWhatIsBelow) {
    counted("below", {100, 100});
    Button& top = counted("above", {150, 150});
    top.interactable = false;
    clickAt({200, 200});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(top.clickCount(), 0);
    top.interactable = true;
    clickAt({200, 200});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"above"}));
}

TEST_F(UiDispatch, ChildLabelAreaClicksItsParentButtonButNonTargetsAreSeeThrough) {
    Button& b = counted("button", {100, 100});
    // The icon has no Button of its own. It sits in the middle of its parent, around (200, 150),
    // so the click hits the icon's graphic first and must climb to the button above it in the
    // hierarchy.
    auto& icon = panel("icon", &b.gameObject(), {0.5f, 0.5f}, {50, 50});
    (void)icon;
    auto& glass = panel("glass", nullptr, {0, 0}, {1280, 720});
    glass.getComponent<UiRect>()->pivot = {0, 0};
    glass.getComponent<Image>()->raycastTarget = false;  // a full-screen tint over everything
    clickAt({200, 150});                                 // on the icon, a child of the button
    EXPECT_EQ(clicks_, (std::vector<std::string>{"button"}));
}

// Both buttons fill the same rectangle and "row" is drawn last, so it would win if opaque. At
// alpha 0 its graphic is passed over, until catchesWhenClear makes it count again.
TEST_F(UiDispatch, AClearGraphicLetsThePointerThroughUnlessItIsAHitArea) {
    counted("below", {100, 100});
    Button& row = counted("row", {100, 100});
    Image& clear = *row.getComponent<Image>();
    clear.color.a = 0.0f;
    clickAt({150, 150});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"below"})) << "faded out: see-through";
    clear.catchesWhenClear = true;
    clickAt({150, 150});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"below", "row"})) << "an invisible hit area";
}

TEST_F(UiDispatch, PressOnOneReleaseOnAnotherIsNoClick) {
    counted("a", {100, 100});
    counted("b", {400, 100});
    // scriptPointer takes the input's coordinates, measured from the top left, while the layout
    // counts from the bottom left, hence the conversion before scripting a pointer.
    const glm::vec2 pa = EventSystem::toInputCoordinates({150, 150});
    const glm::vec2 pb = EventSystem::toInputCoordinates({450, 150});
    frame([&] { input_.scriptPointer(pa.x, pa.y, true); });
    // The pointer moves and lets go in one frame, so the release is seen over "b" while the press
    // belongs to "a". A click needs both on the same button.
    frame([&] { input_.scriptPointer(pb.x, pb.y, false); });
    EXPECT_TRUE(clicks_.empty());
}

// A screen above the UI (a full-screen ad) that claims the input takes the pointer from the
// widgets: a pressed button lets go without a click, and its release after the claim clicks
// nothing either.
TEST_F(UiDispatch, AClaimLetsGoOfThePressedWidgetWithoutAClick) {
    Button& b = counted("b", {100, 100});
    const glm::vec2 p = EventSystem::toInputCoordinates({150, 150});
    frame([&] { input_.scriptPointer(p.x, p.y, true); });
    ASSERT_TRUE(b.isPressed());
    // The pointer is still down here and has not moved, so only the claim can have ended the press
    // and the highlight.
    frame([&] { input_.setClaimed(true); });
    EXPECT_FALSE(b.isPressed());
    EXPECT_FALSE(b.isHighlighted());
    // The release comes while the input is claimed, and the claim ends a frame later. The button
    // must not treat that as the end of its old press.
    frame([&] {
        input_.scriptPointer(p.x, p.y, false);
        input_.setClaimed(true);
    });
    frame([&] { input_.setClaimed(false); });
    EXPECT_TRUE(clicks_.empty());
    clickAt({150, 150});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"b"})) << "the UI has the pointer back";
}

TEST_F(UiDispatch, HigherSortingOrderCanvasIsOnTop) {
    auto& co = host_.createObject("Popup");
    auto& popup = co.addComponent<Canvas>();
    // Sorting order is compared before the order of creation: "hudButton" is made last at the same
    // place, yet the canvas with order 5 gets the click.
    popup.sortingOrder = 5;
    counted("popupButton", {100, 100}, {200, 100}, &co);
    // Made later on the lower canvas, but that canvas sorts below.
    counted("hudButton", {100, 100});
    clickAt({150, 150});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"popupButton"}));
}

TEST_F(UiDispatch, DisabledModulesAndHiddenWidgetsGetNoClicks) {
    Button& b = counted("b", {100, 100});
    pointer_->setEnabled(false);
    clickAt({150, 150});
    EXPECT_TRUE(clicks_.empty());
    // The module is switched back on before the button is hidden, so the second silence can only
    // come from the hidden widget.
    pointer_->setEnabled(true);
    b.gameObject().setActive(false);
    clickAt({150, 150});
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiDispatch, TouchModuleAloneTapsAndWithThePointerCountsOnce) {
    counted("b", {100, 100});
    pointer_->setEnabled(false);
    auto& touch = eventObject().addComponent<TouchInputModule>();
    clickAt({150, 150});  // the script's pointer makes a touch too
    EXPECT_EQ(clicks_.size(), 1u);
    // Now both modules see the same scripted press. The count must go from 1 to 2, as 3 would mean
    // that each module had clicked.
    pointer_->setEnabled(true);
    clickAt({150, 150});
    EXPECT_EQ(clicks_.size(), 2u) << "one click, not one per module";
    (void)touch;
}

TEST_F(UiDispatch, AFingerTapsOnceAndTwoFingersTapTwoButtons) {
    // A phone sends each finger and, for the first, SDL's mouse events made from it; the finger
    // lands between whole pixels, where those mouse events cannot be.
    counted("a", {100, 100});
    counted("b", {400, 100});
    eventObject().addComponent<TouchInputModule>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Sends one finger event as SDL does, with its position as a fraction of the window. Finger 1
    // also sends the mouse event that SDL makes from a touch, marked SDL_TOUCH_MOUSEID, and the
    // casts to int drop the fraction of a pixel. The two positions then differ slightly, and the
    // pair must still count as one tap.
    auto finger = [&](Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        const glm::vec2 p = EventSystem::toInputCoordinates(screen);
        input_.handleSdlEvent(test::finger(type, 2, id, p.x / w, p.y / h));
        if (id != 1) return;
        input_.handleSdlEvent(test::mouseButton(SDL_BUTTON_LEFT, type == SDL_FINGERDOWN,
                                                static_cast<int>(p.x), static_cast<int>(p.y),
                                                SDL_TOUCH_MOUSEID));
    };
    const glm::vec2 onA{150.5f, 150.5f}, onB{450.5f, 150.5f};
    frame([&] { finger(SDL_FINGERDOWN, 1, onA); });
    frame([&] { finger(SDL_FINGERUP, 1, onA); });
    // An extra frame with no input gives a late second click, from the mouse events, the chance to
    // show up before the check.
    frame();
    EXPECT_EQ(clicks_, (std::vector<std::string>{"a"})) << "one tap, one click";

    clicks_.clear();
    frame([&] {
        finger(SDL_FINGERDOWN, 1, onA);
        finger(SDL_FINGERDOWN, 2, onB);
    });
    // The second finger lifts first. Clicks come on release, so "b" is logged before "a" although
    // "a" was touched first.
    frame([&] { finger(SDL_FINGERUP, 2, onB); });
    frame([&] { finger(SDL_FINGERUP, 1, onA); });
    frame();
    EXPECT_EQ(clicks_, (std::vector<std::string>{"b", "a"}));
}

TEST_F(UiDispatch, NavigationMovesTheSelectionAndEnterPresses) {
    eventObject().addComponent<NavigationInputModule>();
    counted("left", {100, 300});
    counted("right", {500, 300});
    counted("under", {100, 50});
    // Press and release fall in separate frames, so each call is one full key stroke and the next
    // call starts with the key up.
    auto key = [&](eng::Key k) {
        frame([&] { input_.scriptKey(k, true); });
        frame([&] { input_.scriptKey(k, false); });
    };
    key(eng::Key::Right);  // nothing selected: the top-left widget is picked
    ASSERT_NE(events_->selected(), nullptr);
    EXPECT_EQ(events_->selected()->gameObject().name(), "left");
    key(eng::Key::Right);
    EXPECT_EQ(events_->selected()->gameObject().name(), "right");
    key(eng::Key::Return);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"right"}));
    // From "right" at (500, 300) the selection goes back to "left" at (100, 300), then down to
    // "under" at (100, 50), straight below it.
    key(eng::Key::Left);
    key(eng::Key::Down);
    EXPECT_EQ(events_->selected()->gameObject().name(), "under");
    // The pad's south button presses the selected widget just as Return did, with no pointer
    // involved.
    input_.scriptGamepadConnect(true);
    frame([&] { input_.scriptGamepadButton(kPadSouth, true); });
    frame([&] { input_.scriptGamepadButton(kPadSouth, false); });
    EXPECT_EQ(clicks_, (std::vector<std::string>{"right", "under"}));
    int cancels = 0;
    events_->onCancel.addListener([&] { ++cancels; });
    key(eng::Key::Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(UiDispatch, GazeClicksOnceAfterTheDwellTime) {
    // With the pointer module off, clicks can only come from the gaze module.
    pointer_->setEnabled(false);
    auto& camObj = host_.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.addComponent<Camera>();
    auto& gaze = eventObject().addComponent<GazeInputModule>();
    gaze.dwellTime = 0.5f;
    Button& b = button("centre", nullptr, {0.5f, 0.5f}, {100, 100});
    b.addListener([&] { clicks_.push_back("centre"); });
    for (int i = 0; i < 20; ++i)
        frame();  // 1/3 s
    EXPECT_TRUE(clicks_.empty());
    // 20 frames at 1/60 s are 0.333 s, and divided by the dwell time of 0.5 s that gives a
    // progress of about 0.67.
    EXPECT_NEAR(gaze.progress(), 20.0f / 60 / 0.5f, 0.05f);
    // Another 60 frames bring the look to 1.33 s, long enough for two dwell times, so a module
    // that started over after its click would be caught here.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(clicks_.size(), 1u) << "one click per look";
    b.gameObject().transform();  // look away by moving the widget off centre
    // The button is 100 wide, so a shift of 400 takes it wholly off the centre. The target must
    // drop to null, which ends this look and lets a later one click again.
    b.getComponent<UiRect>()->anchoredPosition = {400, 0};
    frame();
    EXPECT_EQ(gaze.target(), nullptr);
    b.getComponent<UiRect>()->anchoredPosition = {0, 0};
    frame([&] { input_.scriptGamepadConnect(true); });
    // The button has been back for only a few frames, far less than 0.5 s, so the second click
    // must come from the pad and not from dwelling.
    frame([&] { input_.scriptGamepadButton(kPadSouth, true); });
    EXPECT_EQ(clicks_.size(), 2u) << "the confirm button clicks at once";
}

TEST_F(UiDispatch, HoverAndPressTintTheTargetGraphic) {
    Button& b = counted("b", {100, 100});
    const glm::vec2 p = EventSystem::toInputCoordinates({150, 150});
    frame([&] { input_.scriptPointer(p.x, p.y, false); });
    EXPECT_TRUE(b.isHighlighted());
    EXPECT_EQ(b.getComponent<Image>()->tint(), b.colors.highlighted);
    frame([&] { input_.scriptPointer(p.x, p.y, true); });
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.getComponent<Image>()->tint(), b.colors.pressed);
    // The pointer stays over the button while it lets go, so hover could still claim the tint. The
    // disabled colour has to win over it.
    b.interactable = false;
    frame([&] { input_.scriptPointer(p.x, p.y, false); });
    EXPECT_EQ(b.getComponent<Image>()->tint(), b.colors.disabled);
}

}  // namespace
}  // namespace eng::test
