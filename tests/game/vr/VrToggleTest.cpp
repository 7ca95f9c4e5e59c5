// The menus' headset switch: two toggles, the chosen one on and locked, the stored "VR".

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Screen.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/vr/vrToggle.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

// Checks the two-way headset switch through real pointer input instead of calling vrToggle
// directly. VrToggleMenu builds a canvas with both toggles, the vrToggle component that links them
// and an event system with a pointer module. A test stores a starting "VR" if it needs one, calls
// build(), clicks, and then compares the toggles with the stored value. The constructor only sets
// up the screen and the current services, which leaves room to store that value before the build.
constexpr double kFrame = 1.0 / 64.0;

class VrToggleMenu {
  public:
    eng::FrameHost host;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    eng::Toggle* headset = nullptr;
    eng::Toggle* normal = nullptr;
    vrToggle* component = nullptr;
    int headsetChanges = 0;

    VrToggleMenu() {
        eng::Screen::setSize(1280, 720);
        eng::setCurrent(&store);
        eng::setCurrent(&input);
    }
    // Store and input are destroyed before the host, so the scene goes first, while they still
    // exist, and the current pointers are cleared after it.
    ~VrToggleMenu() {
        host.unloadScene();
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
    }

    void build() {
        host.beginBuild();
        auto& root = host.createObject("Canvas");
        root.addComponent<eng::Canvas>();
        root.addComponent<eng::UiRect>();
        // The toggles are 120 wide and sit 200 to either side of the middle, so they cover -260 to
        // -140 and 140 to 260. A click on one centre cannot land on the other.
        normal = &toggle(root, "simpleToggleButton", {-200, 0});
        headset = &toggle(root, "vrTogglebtn", {200, 0});
        auto& o = host.createObject("ViewMode", &root);
        component = &o.addComponent<vrToggle>();
        component->vrTogglebtn = headset;
        component->simpleToggleButton = normal;
        auto& events = host.createObject("EventSystem");
        events.addComponent<eng::EventSystem>();
        events.addComponent<eng::PointerInputModule>();
        host.endBuild();
        host.sceneLoaded("MainMenu", 1);
        frames(1);
        // Added only after the first frame, so whatever vrToggle does to show the stored mode is
        // not counted and headsetChanges starts from 0 for the clicks.
        headset->onValueChanged.addListener([this](bool) { ++headsetChanges; });
    }

    // The player clicks the toggle's centre.
    void click(const eng::Toggle& t) {
        // The rectangle's centre is in screen coordinates, so it is converted to those of the
        // input before it is scripted as the pointer position.
        const glm::vec2 p = eng::EventSystem::toInputCoordinates(
            t.gameObject().getComponent<eng::UiRect>()->screenRect().center());
        // Press and release go into separate frames, each opened with beginFrame() before its
        // pointer state is scripted, so the event system sees the button go down and then come up.
        input.beginFrame(kFrame);
        input.scriptPointer(p.x, p.y, true);
        host.runFrame(kFrame);
        input.beginFrame(kFrame);
        input.scriptPointer(p.x, p.y, false);
        host.runFrame(kFrame);
    }
    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    // Keeps "never stored" apart from a stored 0, which both show the normal mode. The key is
    // checked first, so the -1 fallback does not stand for a missing value.
    std::optional<int> storedVr() const {
        if (!store.hasKey("VR")) return std::nullopt;
        return store.getInt("VR", -1);
    }

  private:
    eng::Toggle& toggle(eng::GameObject& parent, const char* name, glm::vec2 position) {
        auto& o = host.createObject(name, &parent);
        o.addComponent<eng::UiRect>().anchorAt({0.5f, 0.5f}, {120, 60}, position);
        o.addComponent<eng::Image>();
        return o.addComponent<eng::Toggle>();
    }
};

struct Start {
    const char* name;
    std::optional<int> vr;
    bool headsetMode;
};

class VrToggleStart : public testing::TestWithParam<Start> {};

// For either toggle, interactable must be the opposite of isOn: the chosen one is locked and the
// other is free to click. The stored value must also stay as it was, so a 2 shown as normal mode
// is not rewritten to 0.
TEST_P(VrToggleStart, ChosenToggleIsOnAndLocked) {
    VrToggleMenu m;
    if (GetParam().vr) m.store.setInt("VR", *GetParam().vr);
    m.build();
    const bool h = GetParam().headsetMode;
    EXPECT_EQ(m.headset->isOn(), h);
    EXPECT_EQ(m.headset->interactable, !h);
    EXPECT_EQ(m.normal->isOn(), !h);
    EXPECT_EQ(m.normal->interactable, h);
    EXPECT_EQ(m.storedVr(), GetParam().vr) << "showing the mode writes nothing";
}

INSTANTIATE_TEST_SUITE_P(StoredModes, VrToggleStart,
                         testing::Values(Start{"Absent", std::nullopt, false},
                                         Start{"Normal", 0, false}, Start{"Headset", 1, true},
                                         Start{"TwoIsNormal", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VrToggle, ChoosingHeadsetStoresItOnceAndLocksIt) {
    VrToggleMenu m;
    m.build();
    m.click(*m.headset);
    EXPECT_EQ(m.storedVr(), 1);
    EXPECT_TRUE(m.headset->isOn());
    EXPECT_FALSE(m.headset->interactable);
    EXPECT_FALSE(m.normal->isOn());
    EXPECT_TRUE(m.normal->interactable);
    // One click gives one change; a second one would mean that the two toggles set each other off
    // again.
    EXPECT_EQ(m.headsetChanges, 1);

    // Clicking the locked toggle again changes nothing (it cannot be switched off by itself).
    m.store.setInt("VR", 7);  // a marker: a second write would put 1 back
    m.click(*m.headset);
    EXPECT_EQ(m.storedVr(), 7);
    EXPECT_TRUE(m.headset->isOn());
    EXPECT_EQ(m.headsetChanges, 1);
}

// Starts in headset mode, so the first click goes to the normal toggle, the only one that is free.
TEST(VrToggle, ChoosingNormalAgainStoresZeroAndFreesTheHeadsetToggle) {
    VrToggleMenu m;
    m.store.setInt("VR", 1);
    m.build();
    m.click(*m.normal);
    EXPECT_EQ(m.storedVr(), 0);
    EXPECT_TRUE(m.normal->isOn());
    EXPECT_FALSE(m.normal->interactable);
    EXPECT_FALSE(m.headset->isOn());
    EXPECT_TRUE(m.headset->interactable);
    // Clicking the headset toggle shows that it really accepts input again after being locked at
    // the start, beyond what its interactable flag says.
    m.click(*m.headset);
    EXPECT_EQ(m.storedVr(), 1) << "and back";
    EXPECT_FALSE(m.normal->isOn());
}

}  // namespace
}  // namespace game
