// The mode selection: the control type, the traffic buttons starting the ride loader (the
// headset one in headset mode), "back" and the held back key.
#include "MenuTestSupport.h"

using namespace game;
using namespace game::menutest;

namespace {

// Goes straight to the mode selection by swapping the active screens, without passing through the
// main menu or the garage. The control dialog is opened as well, so that a test can see whether it
// closes.
struct Modes : MenuHost {
    Modes() {
        build();
        menu->gameObject().setActive(false);
        modes->gameObject().setActive(true);
        controlPanel->setActive(true);
        frames(1);
    }
};

TEST(ModeSelection, SetControlTypeStoresOneOrTwoAndClosesTheDialog) {
    // Each value gets a new scene, because the dialog closed by the first would already be closed
    // for the second.
    for (int ct : {1, 2}) {
        Modes m;
        m.modes->SetControlType(ct);
        EXPECT_EQ(m.storedInt(keys::kControlType), ct);
        EXPECT_FALSE(m.controlPanel->activeSelf());
    }
}

TEST(ModeSelection, OtherControlTypesChangeNothing) {
    for (int ct : {0, 3, -1, 12}) {
        Modes m;
        m.modes->SetControlType(ct);
        // Here -1 is what storedInt gives for an absent key.
        EXPECT_EQ(m.storedInt(keys::kControlType), -1) << ct;
        EXPECT_TRUE(m.controlPanel->activeSelf()) << ct << ": the dialog stays open";
    }
}

TEST(ModeSelection, SetControlTypeIsReachableByName) {
    Modes m;
    // The method is looked up by this string, so renaming it in the class alone would break
    // callers that use invoke.
    EXPECT_TRUE(m.modes->invoke("SetControlType", 2));
    EXPECT_EQ(m.storedInt(keys::kControlType), 2);
}

TEST(ModeSelection, TrafficButtonsSetTheModeAndOpenTheRightLoader) {
    struct Case {
        const char* button;
        int vr;
        int mode;
        bool headsetPanel;
    };
    const Case cases[] = {
        {"oneway", 0, 0, false}, {"twoway", 0, 1, false}, {"oneway", 1, 0, true},
        {"twoway", 1, 1, true},  {"twoway", 2, 1, false},  // only the exact value 1 is headset mode
    };
    for (const auto& c : cases) {
        Modes m;
        m.store.setInt(keys::kVr, c.vr);
        // Starts from the opposite mode, so a button that set nothing would fail: for "twoway" the
        // mode goes from 0 to 1.
        levelSelection::trafficMode = 1 - c.mode;
        m.clickMode(c.button);
        EXPECT_EQ(levelSelection::trafficMode, c.mode) << c.button << " vr " << c.vr;
        EXPECT_EQ(m.vrLoadingPanel->activeSelf(), c.headsetPanel) << c.button << " vr " << c.vr;
        EXPECT_EQ(m.loadingPanel->activeSelf(), !c.headsetPanel) << c.button << " vr " << c.vr;
        EXPECT_FALSE(m.modes->gameObject().activeSelf());
    }
}

TEST(ModeSelection, BackAndOtherNames) {
    Modes m;
    m.clickMode("Other");
    EXPECT_TRUE(m.modes->gameObject().activeSelf());
    EXPECT_FALSE(m.garage->activeSelf());
    m.clickMode("back");
    EXPECT_TRUE(m.garage->activeSelf());
    EXPECT_FALSE(m.modes->gameObject().activeSelf());
    EXPECT_FALSE(m.loadingPanel->activeSelf());
}

TEST(ModeSelection, HoldingTheBackKeyReturnsToTheGarage) {
    Modes m;
    m.key(eng::Key::Escape, true);
    EXPECT_TRUE(m.garage->activeSelf());
    EXPECT_FALSE(m.modes->gameObject().activeSelf());
    // Leaving this screen must not count as leaving the game, so no quit request may arrive.
    EXPECT_EQ(m.quits, 0);
}

TEST(RideLoader, LoadsTheRideShowingItsRealProgress) {
    Modes m;
    m.rideSteps = 6;
    m.clickMode("twoway");
    auto* spin = m.loadingPanel->getComponent<LoadingSpin>();
    auto* bar = spin->loadingSlider.get();
    std::vector<float> seen;
    // The limit of 20 frames ends the test if the load never finishes. The scene name is checked
    // again after the frame because the slider belongs to the menu scene and may be read only
    // while that scene is still loaded.
    for (int i = 0; i < 20 && m.host.sceneName() != "highWayGameplay"; ++i) {
        m.frames(1);
        if (m.host.sceneName() != "highWayGameplay") seen.push_back(bar->value());
    }
    ASSERT_EQ(m.host.sceneName(), "highWayGameplay");
    EXPECT_NE(m.host.find("RideMarker"), nullptr);
    // Asserted before front() and back() are used, which need a sample to exist.
    ASSERT_GE(seen.size(), 4u);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    // The samples must lie on both sides of one half, so a bar that stands still or starts out
    // full would fail.
    EXPECT_GT(seen.back(), 0.5f);
    EXPECT_LT(seen.front(), 0.5f);
    EXPECT_EQ(levelSelection::trafficMode, 1) << "kept across the load";
}

}  // namespace
