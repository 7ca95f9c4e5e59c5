// The headset switch of the ride scene: which set is shown and which UI input handlers run when
// the scene is created, paused and resumed, the run-over and level-up panels.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GazeInputModule.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/TouchInputModule.h"
#include "game/vr/vrConfig.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

// Checks vrConfig by comparing snapshots of the scene with expected ones. VrScene builds the
// objects that vrConfig switches, and sets() and handlers() read their state into plain structs
// that compare and print as a whole. The table test stores the settings first, builds, and then
// takes snapshots at creation, when paused and when resumed. The remaining tests cover a scene
// without a dispatcher, the slowed run-over panel and the timed reload after a level-up.
constexpr double kFrame = 1.0 / 64.0;

// The four handlers: on, off, or not on the dispatcher.
enum class H { On, Off, Absent };
// The rows of kCases and handlers() fill this by position, so the field order must stay gaze,
// pointer, touch, nav.
struct Handlers {
    H gaze, pointer, touch, nav;
    bool operator==(const Handlers&) const = default;
};
// GoogleTest prints a failed comparison through these operators. They have to stay in the
// namespace of their types to be found.
std::ostream& operator<<(std::ostream& os, H h) {
    return os << (h == H::On ? "on" : h == H::Off ? "off" : "absent");
}
std::ostream& operator<<(std::ostream& os, const Handlers& h) {
    return os << "{gaze " << h.gaze << ", pointer " << h.pointer << ", touch " << h.touch
              << ", input-system " << h.nav << "}";
}

// Which set is up: the headset set (rig, headset canvases) or the normal one.
struct Sets {
    bool rig, normalCamera, normalUI, normalControls, vrUI;
    bool operator==(const Sets&) const = default;
};
// The flags print as 1 and 0, so the headset set reads "{rig 1, normalCamera 0, normalUI 0,
// normalControls 0, vrUI 1}".
std::ostream& operator<<(std::ostream& os, const Sets& s) {
    return os << "{rig " << s.rig << ", normalCamera " << s.normalCamera << ", normalUI "
              << s.normalUI << ", normalControls " << s.normalControls << ", vrUI " << s.vrUI
              << "}";
}
// Each set is the exact opposite of the other in all five flags, so a switch that misses one part
// matches neither.
constexpr Sets kHeadsetSet{true, false, false, false, true};
constexpr Sets kNormalSet{false, true, true, true, false};

// A ride scene's parts as vrConfig sees them; every handler starts enabled.
class VrScene {
  public:
    eng::FrameHost host;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::GameObject* events = nullptr;
    eng::GameObject* rig = nullptr;
    eng::GameObject* normalCamera = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* normalUI = nullptr;
    eng::GameObject* normalControls = nullptr;
    eng::GameObject* front = nullptr;
    eng::GameObject* vrUI = nullptr;
    eng::GameObject* fail = nullptr;
    eng::GameObject* levelUp = nullptr;
    vrConfig* config = nullptr;

    VrScene() { eng::setCurrent(&store); }
    // The host outlives the store, being declared before it, so the scene is unloaded by hand
    // while the store can still be read.
    ~VrScene() {
        host.unloadScene();
        eng::setCurrent<eng::SettingsStore>(nullptr);
        host.setTimeScale(1.0f);
    }

    // Settings must be stored before this call, since the snapshot at creation depends on them.
    // Without touchHandler the touch module is left out and reads as Absent rather than Off.
    void build(bool touchHandler = true, bool dispatcher = true) {
        host.beginBuild();
        parts(touchHandler, dispatcher);
        host.endBuild();
        host.sceneLoaded("highWayGameplay", 2);
    }

    // The objects of the scene (inside a build).
    void parts(bool touchHandler, bool dispatcher) {
        // Without a dispatcher the object gets another name and no EventSystem, yet it still
        // carries the input modules. That way neither a search by name nor one by component finds
        // it.
        events = &host.createObject(dispatcher ? "EventSystem" : "NotAnEventSystem");
        if (dispatcher) events->addComponent<eng::EventSystem>();
        events->addComponent<eng::GazeInputModule>();
        events->addComponent<eng::PointerInputModule>();
        if (touchHandler) events->addComponent<eng::TouchInputModule>();
        events->addComponent<eng::NavigationInputModule>();
        rig = &host.createObject("VRCamera");
        normalCamera = &host.createObject("MainCamera");
        camera = &normalCamera->addComponent<eng::Camera>();
        normalUI = &host.createObject("HUD");
        normalControls = &host.createObject("gameplayBtn");
        front = &host.createObject("normalFrontTexture");
        vrUI = &host.createObject("vrUI");
        fail = &host.createObject("vrLevelFail");
        // Both panels start hidden, so finding one active later shows that vrConfig turned it on.
        fail->setActive(false);
        levelUp = &host.createObject("vrLevelUp");
        levelUp->setActive(false);
        auto& o = host.createObject("VRConfig");
        // The fields are set after addComponent() but still inside the build. eventSystem is left
        // out on purpose of this list: the table test expects vrConfig to fill it in itself.
        config = &o.addComponent<vrConfig>();
        config->vrCamera = rig;
        config->normalCamera = normalCamera;
        config->normalUI = normalUI;
        config->normalControls = normalControls;
        config->normalFrontTexture = front;
        config->vrUI = vrUI;
        config->vrLevelFailobj = fail;
        config->vrLevelUpobj = levelUp;
    }

    // Reads the module from the events object at every call, so the result is current. A missing
    // module gives Absent, which keeps "never there" apart from "switched off".
    template <class M>
    H state() const {
        auto* m = events->getComponent<M>();
        return !m ? H::Absent : m->enabled() ? H::On : H::Off;
    }
    Handlers handlers() const {
        return {state<eng::GazeInputModule>(), state<eng::PointerInputModule>(),
                state<eng::TouchInputModule>(), state<eng::NavigationInputModule>()};
    }
    // The normal camera is judged by its Camera component being enabled, the other four by their
    // objects being active. The order must match the fields of Sets.
    Sets sets() const {
        return {rig->activeSelf(), camera->enabled(), normalUI->activeSelf(),
                normalControls->activeSelf(), vrUI->activeSelf()};
    }
    // The HUD's calls, by name as the HUD makes them.
    void pause() { config->invoke("setNormalCanvasonPause", 1.0f); }
    // The same method serves both ways; the argument picks the direction, 1 for the normal canvas
    // and 0 for the headset set.
    void resume() { config->invoke("setNormalCanvasonPause", 0.0f); }
    void frames(int n) { eng::test::runFrames(host, n, kFrame); }
};

struct Case {
    const char* name;
    std::optional<int> vr;           // stored "VR" (nullopt: never stored)
    std::optional<int> controlType;  // stored "ControlType"
    bool touchHandler;
    Sets created;
    bool frontShown;
    Handlers atCreation;
    Handlers paused;   // headset runs only
    Handlers resumed;  // headset runs only
};

constexpr H on = H::On, off = H::Off, none = H::Absent;

// Only a stored 1 means headset; an absent value, 0 and 2 all show the normal set. Resuming does
// not bring back the handlers of creation: with "VR" 1, "ControlType" 1 and a touch module they go
// from {on, on, on, off} to {off, on, on, off} when paused and to {on, off, off, off} when
// resumed. Without the touch module the same settings end with the input-system handler on
// instead. The empty braces in normal rows would read as all On, but they are not compared.
const Case kCases[] = {
    {"NoSetting", std::nullopt, std::nullopt, true, kNormalSet, true, {on, on, on, off}, {}, {}},
    {"Normal", 0, 2, true, kNormalSet, true, {on, on, on, off}, {}, {}},
    {"StoredTwoIsNormal", 2, 1, true, kNormalSet, true, {on, on, on, on}, {}, {}},
    {"HeadsetTiltWithTouch",
     1,
     1,
     true,
     kHeadsetSet,
     false,
     {on, on, on, off},
     {off, on, on, off},
     {on, off, off, off}},
    {"HeadsetTiltNoTouch",
     1,
     1,
     false,
     kHeadsetSet,
     false,
     {on, on, none, off},
     {off, on, none, off},
     {on, off, none, on}},
    {"HeadsetButtons",
     1,
     2,
     true,
     kHeadsetSet,
     false,
     {on, on, on, on},
     {off, on, on, off},
     {on, off, on, off}},
    {"HeadsetNoControlType",
     1,
     std::nullopt,
     true,
     kHeadsetSet,
     false,
     {on, on, on, on},
     {off, on, on, off},
     {on, off, on, off}},
};

class VrConfigTable : public testing::TestWithParam<Case> {};

TEST_P(VrConfigTable, SetsAndHandlersAtEveryMoment) {
    const Case& c = GetParam();
    VrScene s;
    if (c.vr) s.store.setInt("VR", *c.vr);
    if (c.controlType) s.store.setInt("ControlType", *c.controlType);
    s.build(c.touchHandler);
    s.frames(1);
    EXPECT_EQ(s.sets(), c.created);
    EXPECT_EQ(s.front->activeSelf(), c.frontShown);
    EXPECT_EQ(s.handlers(), c.atCreation) << "when the scene is created";
    EXPECT_EQ(s.config->eventSystem.get(), s.events);
    // Normal rows stop here, before their unfilled paused and resumed columns would be used.
    if (c.created != kHeadsetSet) return;

    s.pause();
    EXPECT_EQ(s.sets(), kNormalSet) << "paused: the pause menu is on the normal canvas";
    EXPECT_EQ(s.handlers(), c.paused) << "paused";
    s.resume();
    EXPECT_EQ(s.sets(), kHeadsetSet) << "resumed";
    EXPECT_EQ(s.handlers(), c.resumed) << "resumed";
    EXPECT_FALSE(s.front->activeSelf()) << "pause and resume leave the normal overlay alone";

    // A second pause and resume end where the first resume did.
    s.pause();
    // The result is held against the first resume, not against creation, because those two differ
    // in every headset row.
    s.resume();
    EXPECT_EQ(s.handlers(), c.resumed) << "after the second resume";
    EXPECT_EQ(s.sets(), kHeadsetSet);
}

INSTANTIATE_TEST_SUITE_P(Moments, VrConfigTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no dispatcher, eventSystem stays null, and the switch of the sets must work without it. The
// handlers are not compared here.
TEST(VrConfig, SceneWithoutDispatcherStillSwitchesItsSets) {
    VrScene s;
    s.store.setInt("VR", 1);
    s.build(true, false);
    s.frames(2);
    EXPECT_EQ(s.config->eventSystem.get(), nullptr);
    EXPECT_EQ(s.sets(), kHeadsetSet);
    s.pause();
    EXPECT_EQ(s.sets(), kNormalSet);
    s.resume();
    EXPECT_EQ(s.sets(), kHeadsetSet);
}

TEST(VrConfig, RunOverPanelShowsAndTheGameGoesOnSlowed) {
    VrScene s;
    s.store.setInt("VR", 1);
    s.build();
    s.frames(1);
    s.config->invoke("vrLevelFail");
    EXPECT_TRUE(s.fail->activeSelf());
    EXPECT_FLOAT_EQ(s.host.clock().timeScale, 0.9f);
    // Taken after the slowdown has begun, so the 64 frames count in full: 64 x 1/64 s x 0.9 = 0.9
    // s of game time.
    const double before = s.host.clock().time;
    s.frames(64);
    EXPECT_NEAR(s.host.clock().time - before, 0.9, 1e-6) << "a real second is 0.9 s of game time";
    EXPECT_FLOAT_EQ(s.host.clock().timeScale, 0.9f);
}

// Uses a SceneDirector instead of VrScene, because the reload has to run a registered build again
// and the build counter is what proves it.
TEST(VrConfig, LevelUpShowsItsPanelAndReloadsTheSceneThreeSecondsLater) {
    eng::FrameHost host;
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::setCurrent(&store);
    store.setInt("VR", 1);
    int builds = 0;
    eng::GameObject* panel = nullptr;
    {
        // The inner block ends the director's life before that of the host it refers to.
        eng::SceneDirector scenes(host);
        scenes.add("highWayGameplay", 2, [&](eng::SceneBuild& b) {
            b.objects([&] {
                ++builds;
                // Set anew by each build, since the reload replaces the panel of the previous
                // scene.
                panel = &host.createObject("vrLevelUp");
                panel->setActive(false);
                host.createObject("VRConfig").addComponent<vrConfig>().vrLevelUpobj = panel;
            });
        });
        ASSERT_TRUE(scenes.loadImmediately("highWayGameplay"));
        ASSERT_EQ(builds, 1);
        auto* config = host.findObjectOfType<vrConfig>();
        ASSERT_NE(config, nullptr);
        config->invoke("vrLevelUP");
        EXPECT_TRUE(panel->activeSelf());
        // Three seconds are 192 frames. The scene must still be the first after 188 frames and the
        // second after 196, which allows four frames either way.
        for (int i = 0; i < 64 * 3 - 4; ++i)
            host.runFrame(kFrame);
        EXPECT_EQ(builds, 1) << "still waiting";
        for (int i = 0; i < 8; ++i)
            host.runFrame(kFrame);
        EXPECT_EQ(builds, 2) << "reloaded by its build index";
        EXPECT_EQ(host.sceneIndex(), 2);
        host.unloadScene();
    }
    eng::setCurrent<eng::SettingsStore>(nullptr);
}

}  // namespace
}  // namespace game
