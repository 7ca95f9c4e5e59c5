// Buttons' listeners, toggles, sliders and labels.
#include "UiTestSupport.h"

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng::test {
namespace {

// Adds pointer handling to the plain UI scene. Each click made by clickAt takes two frames, a
// press and then a release, so anything an EXPECT reads after it has already been through the
// event system twice.
class UiWidgets : public UiFixture {
  protected:
    // The base set-up has to come first: it creates events_, which eventObject() dereferences.
    void SetUp() override {
        UiFixture::SetUp();
        eventObject().addComponent<PointerInputModule>();
    }
};

// Scene listeners and code listeners are counted apart, and removal from code touches only the
// second kind. The button is 100 pixels square around the screen centre, so a click at (640, 360)
// hits it.
TEST_F(UiWidgets, RemovingCodeListenersKeepsTheScenesListeners) {
    Button& b = button("b", nullptr, {0.5f, 0.5f}, {100, 100});
    std::vector<std::string> heard;
    b.addSceneListener([&] { heard.push_back("scene"); });
    const ListenerId first = b.addListener([&] { heard.push_back("code1"); });
    b.addListener([&] { heard.push_back("code2"); });
    clickAt({640, 360});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene", "code1", "code2"}));

    heard.clear();
    EXPECT_TRUE(b.removeListener(first));
    // A used id is refused with false instead of taking out another listener, so code2 is still
    // heard below.
    EXPECT_FALSE(b.removeListener(first)) << "already gone";
    clickAt({640, 360});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene", "code2"}));

    heard.clear();
    // The scene listener has to outlive this call, because it comes from the scene and code holds
    // no id for it here.
    b.removeAllListeners();
    EXPECT_EQ(b.onClick.listenerCount(), 0u);
    EXPECT_EQ(b.onClick.sceneListenerCount(), 1u);
    clickAt({640, 360});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene"}));
}

TEST_F(UiWidgets, ListenerThatRemovesItselfOrThrowsDoesNotBreakTheClick) {
    Button& b = button("b", nullptr, {0.5f, 0.5f}, {100, 100});
    int later = 0;
    ListenerId self = 0;
    // The lambda captures self by reference because the id exists only once addListener has
    // returned. By the time of the press it holds the real value, not the initial 0.
    self = b.addListener([&] { b.removeListener(self); });
    b.addListener([] { throw std::runtime_error("listener fault"); });
    b.addListener([&] { ++later; });
    // Errors are compared with this starting count, so only those raised by the two presses
    // matter.
    const auto errors = host_.errorCount();
    b.press();
    // Three were added and the first removed itself while the event was being raised; the thrower
    // and the counter remain.
    EXPECT_EQ(b.onClick.listenerCount(), 2u);
    EXPECT_EQ(host_.errorCount(), errors + 1);
    EXPECT_EQ(later, 0) << "a throwing listener stops the rest, and is reported";
    b.press();
    // The throwing listener stays registered, so the second press reports one more error.
    EXPECT_EQ(host_.errorCount(), errors + 2);
}

TEST_F(UiWidgets, ToggleFlipsOnClickAndShowsItsCheckMark) {
    auto& o = panel("toggle", nullptr, {0.5f, 0.5f}, {60, 60});
    // The mark covers the middle of the toggle. The second click therefore lands on the now
    // visible mark and must still reach the toggle beneath it.
    auto& check = panel("check", &o, {0.5f, 0.5f}, {40, 40});
    Toggle& t = o.addComponent<Toggle>();
    t.graphic = check.getComponent<Image>();
    std::vector<bool> heard;
    t.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    // The graphic was assigned after the toggle was added, so a frame runs before the test expects
    // the off state to show on it.
    frame();
    EXPECT_FALSE(check.getComponent<Image>()->enabled());
    clickAt({640, 360});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check.getComponent<Image>()->enabled());
    clickAt({640, 360});
    EXPECT_FALSE(t.isOn());
    // The silent change does move the state to on, which is why the next call finds nothing to
    // change and heard keeps just the two clicks.
    t.setIsOn(true, false);  // silent
    t.setIsOn(true);         // no change
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    t.interactable = false;
    clickAt({640, 360});
    EXPECT_TRUE(t.isOn());
}

TEST_F(UiWidgets, SliderClampsRoundsAndFollowsThePointer) {
    auto& o = panel("slider", nullptr, {0.5f, 0.5f}, {400, 40});
    auto& fill = panel("fill", &o, {0, 0}, {0, 0});
    // Stretching ties the fill to its parent's edges, so the slider can show its value by moving
    // anchorMax.x alone: value 4 of 0..10 gives 0.4.
    fill.getComponent<UiRect>()->stretch();
    Slider& s = o.addComponent<Slider>();
    s.fillRect = fill.getComponent<UiRect>();
    s.setRange(0, 10);
    std::vector<float> heard;
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    s.setValue(4);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(fill.getComponent<UiRect>()->anchorMax.x, 0.4f);
    // Out of range values are clamped, and the clamped 10 is what listeners hear.
    s.setValue(25);
    EXPECT_FLOAT_EQ(s.value(), 10);
    s.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 10) << "NaN is ignored";
    s.wholeNumbers = true;
    s.setValue(3.4f);
    EXPECT_FLOAT_EQ(s.value(), 3);

    // The track spans x 440..840: a press at three quarters sets 7.5, rounded to 8.
    clickAt({740, 360});
    EXPECT_FLOAT_EQ(s.value(), 8);
    // Pixel 460 is 20 of the track's 400, a share of 0.05, so 0.5 on the 0..10 range, which rounds
    // up to 1.
    const glm::vec2 a = EventSystem::toInputCoordinates({460, 360});
    // Pixel 1200 lies well outside the slider, whose right edge is at 840; the drag keeps
    // following the pointer there and the value clamps to 10.
    const glm::vec2 b = EventSystem::toInputCoordinates({1200, 360});
    frame([&] { input_.scriptPointer(a.x, a.y, true); });
    EXPECT_FLOAT_EQ(s.value(), 1);
    frame([&] { input_.scriptPointer(b.x, b.y, true); });  // dragged past the end
    EXPECT_FLOAT_EQ(s.value(), 10);
    frame([&] { input_.scriptPointer(b.x, b.y, false); });
    // One entry per actual change: the ignored NaN, and the releases that leave the value where it
    // was, add nothing.
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 3, 8, 1, 10}));
    // Left is consumed and takes the value from 10 to 9. Up returns false and leaves it alone.
    EXPECT_TRUE(s.move(MoveDirection::Left));
    EXPECT_FLOAT_EQ(s.value(), 9);
    EXPECT_FALSE(s.move(MoveDirection::Up)) << "up and down navigate away";
}

TEST_F(UiWidgets, LabelAlignsInItsRectAndBestFitShrinks) {
    auto& o = host_.createObject("label", &canvas_->gameObject());
    auto& r = o.addComponent<UiRect>();
    // At 400 wide around x 640 the rectangle spans 440 to 840, the edges used in the cases below.
    r.anchorAt({0.5f, 0.5f}, {400, 100});
    Label& l = o.addComponent<Label>("Highway", 40);
    ASSERT_TRUE(Font::standard().valid()) << "DejaVu Sans is installed with fonts-dejavu-core";
    const glm::vec2 size = l.preferredSize();
    // The text must be clearly narrower than the rectangle, or the three alignments would put it
    // in nearly the same place.
    EXPECT_GT(size.x, 100);
    EXPECT_LT(size.x, 400);

    struct Case {
        TextAnchor anchor;
        float expectCenterX;  // of the glyph block, screen pixels
    };
    const float half = size.x / 2;
    const Case cases[] = {{TextAnchor::MiddleLeft, 440 + half},
                          {TextAnchor::MiddleCenter, 640},
                          {TextAnchor::MiddleRight, 840 - half}};
    for (const auto& c : cases) {
        l.alignment = c.anchor;
        DrawList2D list;
        l.populate(list, *canvas_);
        ASSERT_FALSE(list.empty());
        // Starting from opposite extremes lets the first vertex set both bounds; their midpoint is
        // the centre of the drawn glyphs.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : list.vertices()) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        // The few pixels of tolerance cover the gap between the measured width and the outline of
        // the glyph quads.
        EXPECT_NEAR((lo + hi) / 2, c.expectCenterX, 4.0f) << static_cast<int>(c.anchor);
    }

    l.text = "A much longer line of text than fits";
    l.bestFit = true;
    l.bestFitMinSize = 10;
    // The same 400 pixel rectangle now forces a size below 40. The half pixel in the next check
    // allows for rounding.
    EXPECT_LT(l.effectiveFontSize(), 40);
    EXPECT_LE(l.preferredSize().x, 400.5f);
    l.wrap = true;
    // With best fit off the size is 40 again, so the long line has to wrap, and the height passes
    // that of a single line.
    l.bestFit = false;
    EXPECT_GT(l.preferredSize().y, 60) << "wrapped onto more lines";
}

TEST(FontTest, Utf8DecodingAndUncoveredCharacters) {
    // Two bytes join into one code point: C3 A9 gives E9. The three bytes E2 82 AC give 20AC in
    // the same way, and a lead byte with nothing after it becomes the replacement character FFFD.
    EXPECT_EQ(Font::decodeUtf8("a\xC3\xA9"), (std::u32string{U'a', 0xE9}));
    EXPECT_EQ(Font::decodeUtf8("\xE2\x82\xAC"), (std::u32string{0x20AC}));
    EXPECT_EQ(Font::decodeUtf8("\xC3"), (std::u32string{0xFFFD}));
    Font missing("/no/such/font.ttf");
    // A font that failed to load stays usable: it measures 0 and has no atlas, so callers must
    // check the atlas for null.
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(missing.measure(U"abc", 20), 0.0f);
    EXPECT_EQ(missing.atlas(20), nullptr);
    Font& f = Font::standard(true);
    // A character this font lacks takes the advance of the question mark, so measured text keeps a
    // sensible width.
    EXPECT_EQ(f.advance(0x20AC, 20), f.advance(U'?', 20));
}

}  // namespace
}  // namespace eng::test
