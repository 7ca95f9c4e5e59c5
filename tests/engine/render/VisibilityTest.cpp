// The visibility hooks, headless: a renderer leaving and entering every camera's view.
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/VisibilitySystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
namespace {

// Records the hooks it gets, as a game component would react to them.
class VisibilityProbe : public Component {
  public:
    // Must be set before the first hook arrives, since both hooks write through it unchecked;
    // box() sets it as it adds the probe.
    std::vector<std::string>* log = nullptr;
    void onBecameVisible() override { log->push_back(gameObject().name() + " visible"); }
    void onBecameInvisible() override { log->push_back(gameObject().name() + " invisible"); }
};

// Screen is static state that survives a test, so it is reset on both sides. visibility_ is built
// from host_, which is therefore declared before it and destroyed after it. No test calls the
// system's pass by hand: running a host frame drives it.
class Visibility : public ::testing::Test {
  protected:
    void SetUp() override { Screen::reset(); }
    void TearDown() override { Screen::reset(); }

    // With no rotation the camera looks along +z, so an object at z = 10 is in front and one at z
    // = -10 behind. The far plane at 100 keeps the distances used here in range.
    Camera& camera(const char* name, glm::vec3 pos) {
        auto& o = host_.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<Camera>();
        c.farClip = 100;
        return c;
    }
    // Every box writes to the one log_, so its order is the order of the hooks across objects.
    GameObject& box(const char* name, glm::vec3 pos) {
        auto& o = host_.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<MeshRenderer>(MeshBuilder::box(), std::make_shared<Material>());
        o.addComponent<VisibilityProbe>().log = &log_;
        return o;
    }
    // Hooks are raised inside a frame, so a test changes the scene, runs a frame and only then
    // reads the log.
    void frame() { host_.runFrame(1.0 / 60); }

    FrameHost host_;
    VisibilitySystem visibility_{host_};
    std::vector<std::string> log_;
};

TEST_F(Visibility, ObjectMovedOutOfViewGetsInvisibleOnceAndVisibleOnReturn) {
    camera("cam", {0, 0, 0});
    GameObject& b = box("box", {0, 0, 10});
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"box visible"}));
    EXPECT_TRUE(b.getComponent<MeshRenderer>()->isVisible());

    b.transform().setPosition({0, 0, -10});  // behind the camera
    frame();
    // The second frame finds the box still out of view and must add nothing: the hooks mark
    // changes, not states.
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"box visible", "box invisible"}));
    EXPECT_FALSE(b.getComponent<MeshRenderer>()->isVisible());

    b.transform().setPosition({0, 0, 10});
    frame();
    EXPECT_EQ(log_.back(), "box visible");
    EXPECT_EQ(log_.size(), 3u);
}

TEST_F(Visibility, BoundsCountNotTheCentre) {
    // The centre is outside the left edge, but the wide box still reaches into view.
    camera("cam", {0, 0, 0});
    GameObject& b = box("wide", {-12, 0, 10});
    // A unit box stretched 14 times spans x from -19 to -5, and -5 at z = 10 is in view. Back at
    // scale 1 it ends at -11.5, which is outside.
    b.transform().setLocalScale({14, 1, 1});
    frame();
    EXPECT_TRUE(b.getComponent<MeshRenderer>()->isVisible());
    b.transform().setLocalScale({1, 1, 1});
    frame();
    EXPECT_FALSE(b.getComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, SeenByAnyEnabledCameraIsVisible) {
    Camera& front = camera("front", {0, 0, 0});
    Camera& back = camera("back", {0, 0, 0});
    // Half a turn makes this camera face -z, so it alone sees the box. One enabled camera is
    // enough for visible; with this one off, the other still runs but does not see the box, and
    // the invisible hook comes.
    back.transform().setEulerAngles({0, 180, 0});
    box("behind", {0, 0, -10});
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"behind visible"}));
    back.setEnabled(false);
    frame();
    EXPECT_EQ(log_.back(), "behind invisible");
    (void)front;
    back.setEnabled(true);
    frame();
    EXPECT_EQ(log_.back(), "behind visible");
}

TEST_F(Visibility, BeyondFarPlaneAndWithoutCamerasIsInvisible) {
    Camera& cam = camera("cam", {0, 0, 0});
    GameObject& b = box("box", {0, 0, 50});
    frame();
    ASSERT_EQ(log_.size(), 1u);
    cam.farClip = 20;
    frame();
    EXPECT_EQ(log_.back(), "box invisible");
    cam.farClip = 100;
    // Brings the box back into view first; without this frame the next step would find it already
    // invisible and log nothing. Having no active camera then counts as leaving the view, hook
    // included.
    frame();
    cam.gameObject().setActive(false);
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"box visible", "box invisible", "box visible",
                                              "box invisible"}));
    (void)b;
}

TEST_F(Visibility, ViewportAspectFollowsTheScreenSize) {
    // A box just inside the right edge at 16:9 leaves the view when the window turns square.
    camera("cam", {0, 0, 0});
    // x / z is 14 / 20 = 0.7, which the view reaches at 16:9. A square view reaches 16 / 9 = 1.78
    // times less far sideways for the same vertical angle. The small scale keeps the box's own
    // width from deciding the result.
    GameObject& b = box("edge", {14, 0, 20});
    b.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    frame();
    EXPECT_TRUE(b.getComponent<MeshRenderer>()->isVisible());
    Screen::setSize(720, 720);
    frame();
    EXPECT_FALSE(b.getComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, HookMayDestroyTheObject) {
    // A typical reaction: recycle a piece of road once it is out of sight.
    class Recycler : public Component {
      public:
        // Asks for the destruction from inside the visibility pass, so the pass has to cope with
        // losing the very object whose hooks it is calling.
        void onBecameInvisible() override { host().destroy(gameObject()); }
    };
    camera("cam", {0, 0, 0});
    GameObject& b = box("piece", {0, 0, 10});
    b.addComponent<Recycler>();
    frame();
    b.transform().setPosition({0, 0, -10});
    frame();
    EXPECT_EQ(host_.findAny("piece"), nullptr);
    // One more frame with the object gone: the pass must not touch it again, and the visible count
    // has to drop to 0.
    frame();
    EXPECT_EQ(log_.back(), "piece invisible");
    EXPECT_EQ(visibility_.visibleCount(), 0u);
}

TEST_F(Visibility, DisabledRendererLeavesWithoutAHookAndComesBackWithOne) {
    camera("cam", {0, 0, 0});
    GameObject& b = box("box", {0, 0, 10});
    frame();
    // Switching the object off is not leaving the view: no invisible hook comes, but the seen
    // state is dropped. Once on again it counts as newly seen, though it never moved, and a second
    // visible line follows.
    b.setActive(false);  // pooled
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"box visible"}));
    b.setActive(true);
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"box visible", "box visible"}));
}

// The pass keeps its list of checked renderers between frames; each case changes what the list
// holds in one way and checks that the hooks still come as they would from a fresh look.
struct Scene {
    FrameHost& host;
    std::vector<std::string>& log;
    GameObject& box;    // a renderer and a probe, in view at (0, 0, 10) once the case starts
    GameObject& other;  // an empty object at the origin, active
    // Looked up at each call, as a case may destroy the renderer and add another; a stored
    // reference would dangle.
    MeshRenderer& renderer() const { return *box.getComponent<MeshRenderer>(); }
};

// The first frame delivers the change, the second would show a hook wrongly repeated. Comparing
// the whole log catches extra lines as well as absent ones.
struct CacheStep {
    std::function<void(Scene&)> act;
    std::vector<std::string> logAfter;  // the whole log after the step and two frames
};

struct CacheCase {
    const char* name;
    std::vector<CacheStep> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

void moveOut(Scene& s) {
    s.box.transform().setPosition({0, 0, -10});
}
void moveIn(Scene& s) {
    s.box.transform().setPosition({0, 0, 10});
}
std::vector<std::string> lines(std::initializer_list<const char*> l) {
    return {l.begin(), l.end()};
}

class VisibilityCache : public Visibility, public ::testing::WithParamInterface<CacheCase> {};

// The steps of a case build on each other: neither the scene nor the log is cleared between them,
// so each expected log repeats the lines before it. Steps are counted from 0 in the failure
// message.
TEST_P(VisibilityCache, HooksFollowRenderersAndListenersAsTheyChange) {
    camera("cam", {0, 0, 0});
    GameObject& b = box("box", {0, 0, 10});
    GameObject& o = host_.createObject("other");
    Scene scene{host_, log_, b, o};
    frame();
    // An ASSERT, because the expected logs of all cases begin with this line; with another start
    // no step could match.
    ASSERT_EQ(log_, lines({"box visible"}));
    int n = 0;
    for (const auto& step : GetParam().steps) {
        step.act(scene);
        frame();
        frame();
        EXPECT_EQ(log_, step.logAfter) << "after step " << n;
        ++n;
    }
}

// The first two cases move the box out and in while its renderer is off or gone, which must log
// nothing; a renderer that comes back then counts as newly seen. Test names are taken from the
// rows, so these must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, VisibilityCache,
    ::testing::Values(
        CacheCase{"RendererDisabledAndEnabled",
                  {{[](Scene& s) { s.renderer().setEnabled(false); }, lines({"box visible"})},
                   {moveOut, lines({"box visible"})},
                   {moveIn, lines({"box visible"})},
                   {[](Scene& s) { s.renderer().setEnabled(true); },
                    lines({"box visible", "box visible"})}}},
        CacheCase{"RendererDestroyedThenANewOneAdded",
                  {{[](Scene& s) { s.host.destroy(s.renderer()); }, lines({"box visible"})},
                   {moveOut, lines({"box visible"})},
                   {moveIn, lines({"box visible"})},
                   {[](Scene& s) {
                        // The probe outlived the old renderer, and the new one starts with no seen
                        // state, so the probe hears visible afresh.
                        s.box.addComponent<MeshRenderer>(MeshBuilder::box(),
                                                         std::make_shared<Material>());
                    },
                    lines({"box visible", "box visible"})}}},
        CacheCase{"ListenerAddedLaterStartsUnseen",
                  {{[](Scene& s) {
                        // In view at once but with no listener, so the log stays as it was. The
                        // probe added in the next step then gets its visible line although nothing
                        // has moved.
                        s.other.transform().setPosition({0, 0, 20});
                        s.other.addComponent<MeshRenderer>(MeshBuilder::box(),
                                                           std::make_shared<Material>());
                    },
                    lines({"box visible"})},
                   {[](Scene& s) { s.other.addComponent<VisibilityProbe>().log = &s.log; },
                    lines({"box visible", "other visible"})},
                   {[](Scene& s) {
                        s.other.transform().setPosition({0, 0, -20});
                    },
                    lines({"box visible", "other visible", "other invisible"})}}},
        CacheCase{"LastListenerDestroyedStopsTheHooks",
                  {{[](Scene& s) {
                        // Both changes fall before the next frame, so no frame finds the renderer
                        // unheard and its seen state carries over. Only the later step leaves it
                        // with no listener, after which moving in is silent.
                        s.host.destroy(*s.box.getComponent<VisibilityProbe>());
                        s.box.addComponent<VisibilityProbe>().log = &s.log;  // a second one
                    },
                    // The second listener joins a renderer already seen: no new hook.
                    lines({"box visible"})},
                   {moveOut, lines({"box visible", "box invisible"})},
                   {[](Scene& s) { s.host.destroy(*s.box.getComponent<VisibilityProbe>()); },
                    lines({"box visible", "box invisible"})},
                   {moveIn, lines({"box visible", "box invisible"})}}},
        CacheCase{"ParentMovedCarriesTheChild",
                  {{[](Scene& s) {
                        // The parent is at the origin, so the box stays at z = 10. Moving the
                        // parent to -20 puts it at -20 + 10 = -10, behind the camera, though
                        // nobody moved the box itself.
                        s.box.setParent(&s.other, true);
                        s.other.transform().setPosition({0, 0, -20});
                    },
                    lines({"box visible", "box invisible"})},
                   {[](Scene& s) {
                        s.other.transform().setPosition({0, 0, 0});
                    },
                    lines({"box visible", "box invisible", "box visible"})},
                   {[](Scene& s) {
                        // Half a turn about y swings the child from z = 10 to z = -10: a parent's
                        // rotation alone has to count as movement.
                        s.other.transform().setEulerAngles({0, 180, 0});
                    },
                    lines({"box visible", "box invisible", "box visible", "box invisible"})}}},
        CacheCase{"ReparentedUnderAnInactiveParentAndBack",
                  {{[](Scene& s) {
                        // The box is not switched off itself; the inactive parent does that, and
                        // as with a pooled object no invisible hook comes.
                        s.other.setActive(false);
                        s.box.setParent(&s.other, true);
                    },
                    lines({"box visible"})},
                   {[](Scene& s) { s.box.setParent(nullptr, true); },
                    lines({"box visible", "box visible"})},
                   {[](Scene& s) {
                        // The box is off only between two frames, yet that is enough to make it
                        // unseen again: hence a third visible line, although no frame ran while it
                        // was off.
                        s.box.setParent(&s.other, true);
                        s.other.setActive(true);
                    },
                    lines({"box visible", "box visible", "box visible"})}}},
        CacheCase{"ObjectDestroyedWhileAnotherJoins",
                  {{[](Scene& s) {
                        // One renderer joins as another leaves before the next frame, so their
                        // number stays at one; a pass that compared only the count would miss the
                        // change. The destroyed box gets no invisible line.
                        auto& late = s.host.createObject("late");
                        late.transform().setPosition({0, 0, 30});
                        late.addComponent<MeshRenderer>(MeshBuilder::box(),
                                                        std::make_shared<Material>());
                        late.addComponent<VisibilityProbe>().log = &s.log;
                        s.host.destroy(s.box);
                    },
                    lines({"box visible", "late visible"})}}}),
    [](const auto& info) { return std::string(info.param.name); });

// isVisible() of a renderer nobody listens to is worked out when asked, so it follows the
// object even though the frame's pass skips it.
TEST_F(Visibility, UnheardRendererAnswersForNow) {
    camera("cam", {0, 0, 0});
    auto& o = host_.createObject("plain");
    o.transform().setPosition({0, 0, 10});
    auto& r = o.addComponent<MeshRenderer>(MeshBuilder::box(), std::make_shared<Material>());
    frame();
    EXPECT_TRUE(r.isVisible());
    o.transform().setPosition({0, 0, -10});
    EXPECT_FALSE(r.isVisible());
    // No frame has run since the move, so this count comes from the pass made while the object was
    // in view: a renderer without a listener is not counted.
    EXPECT_EQ(visibility_.visibleCount(), 0u);
}

TEST_F(Visibility, AMeshSourceRunsOnceWhenTheMeshIsFirstNeeded) {
    camera("cam", {0, 0, 0});
    // The renderers below share this count through the captured reference: 1 once the first is
    // asked, 2 after the frame that checks the heard one, and still 2 when the third is given its
    // own mesh.
    int made = 0;
    auto source = [&made] {
        ++made;
        return MeshBuilder::box();
    };
    // Nobody hears this one's visibility: the frame's check never asks for its mesh.
    auto& quiet = host_.createObject("quiet");
    quiet.transform().setPosition({0, 0, 10});
    auto& r = quiet.addComponent<MeshRenderer>(source, std::make_shared<Material>());
    frame();
    frame();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(r.meshPending());
    // Asking whether it is seen needs its bounds, so the mesh is made then, and only once.
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(made, 1);
    ASSERT_NE(r.mesh(), nullptr);
    // Six faces of two triangles each. Fetching the mesh reuses the one already made, so the count
    // stays at 1.
    EXPECT_EQ(r.mesh()->triangleCount(), 12u);
    EXPECT_EQ(made, 1);

    // One that hears it is checked in the frame, which makes its mesh.
    auto& heard = host_.createObject("heard");
    heard.transform().setPosition({0, 0, 10});
    heard.addComponent<MeshRenderer>(source, std::make_shared<Material>());
    heard.addComponent<VisibilityProbe>().log = &log_;
    frame();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(log_, (std::vector<std::string>{"heard visible"}));

    // A mesh set before the source ran replaces it for good.
    auto& set = host_.createObject("set");
    auto& s = set.addComponent<MeshRenderer>(source, std::make_shared<Material>());
    s.setMesh(MeshBuilder::quad());
    EXPECT_FALSE(s.meshPending());
    EXPECT_EQ(s.mesh()->triangleCount(), 2u);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace eng
