// Scenes by name, index and alias: loading now and at the end of the frame, loading in the
// background a step a frame with its progress, names nobody registered, and what becomes of the
// old scene's objects.

#include "engine/core/FrameHost.h"
#include "engine/core/Ref.h"
#include "engine/scenes/SceneDirector.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes down that its object left the scene.
class Leaver : public Component {
  public:
    std::shared_ptr<std::vector<std::string>> log;
    void onDestroy() override {
        if (log) log->push_back(gameObject().name());
    }
};

// A director with two scenes: "menu" (1, also "mainMenu"), built at once, and "ride" (2), three
// preparation steps long. Each scene makes one object named after it.
class SceneDirectorTest : public ::testing::Test {
  protected:
    FrameHost host{3};
    SceneDirector director{host};
    std::vector<std::string> happened;  // preparation steps, builds and switches, in order
    std::shared_ptr<std::vector<std::string>> left = std::make_shared<std::vector<std::string>>();

    SceneDirectorTest() {
        director.setStepBudget(0);  // one preparation step a frame, whatever the machine
        director.add("menu", 1, [this](SceneBuild& b) { b.objects([this] { make("menuRoot"); }); },
                     {"mainMenu"});
        director.add("ride", 2, [this](SceneBuild& b) {
            for (const char* step : {"meshes", "textures", "sounds"})
                b.prepare(step, [this, step] { happened.emplace_back(step); });
            b.objects([this] { make("rideRoot"); });
        });
        director.onSceneLoaded = [this](const std::string& name) {
            happened.push_back("loaded " + name);
        };
    }

    GameObject& make(const std::string& name) {
        happened.push_back("build " + name);
        auto& o = host.createObject(name);
        o.addComponent<Leaver>().log = left;
        return o;
    }
    void frames(int n) { test::runFrames(host, n, kFrame); }
};

TEST_F(SceneDirectorTest, LoadsNowByNameIndexOrAlias) {
    for (const char* key : {"menu", "1", "mainMenu"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(director.loadImmediately(key));
        EXPECT_EQ(director.currentName(), "menu");
        EXPECT_EQ(director.currentIndex(), 1);
        EXPECT_EQ(director.resolve(key), "menu");
        ASSERT_NE(host.find("menuRoot"), nullptr);
    }
    EXPECT_EQ(SceneDirector::current(), &director);
}

TEST_F(SceneDirectorTest, LoadSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(director.loadImmediately("menu"));
    host.clock().fixedDelta = 1.0;
    frames(3);
    ASSERT_GT(host.clock().sceneTime, 0.0);

    Ref<GameObject> sawDuringFrame;
    auto& asker = host.createObject("asker");
    host.keepAcrossLoads(asker);
    ASSERT_TRUE(director.load("ride"));
    // Asked for, not yet done: the old scene is still there until the frame ends.
    EXPECT_EQ(director.currentName(), "menu");
    EXPECT_NE(host.find("menuRoot"), nullptr);
    frames(1);
    EXPECT_EQ(director.currentName(), "ride");
    EXPECT_EQ(director.currentIndex(), 2);
    EXPECT_NE(host.find("rideRoot"), nullptr);
    // A load now runs every preparation step before the objects are made.
    EXPECT_EQ(happened,
              (std::vector<std::string>{"build menuRoot", "loaded menu", "meshes", "textures",
                                        "sounds", "build rideRoot", "loaded ride"}));
    EXPECT_EQ(host.clock().sceneTime, 0.0);  // the scene clock starts again with the scene
}

TEST_F(SceneDirectorTest, BackgroundLoadPreparesAStepAFrameAndReportsProgress) {
    ASSERT_TRUE(director.loadImmediately("menu"));
    happened.clear();
    auto load = director.loadInBackground("2");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sceneName(), "ride");
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);

    // Three steps and the switch: a quarter each; the old scene stays up while they run.
    const std::vector<float> progress = {0.25f, 0.5f};
    for (float expected : progress) {
        frames(1);
        EXPECT_FLOAT_EQ(load->progress(), expected);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(director.currentName(), "menu");
        EXPECT_NE(host.find("menuRoot"), nullptr);
        EXPECT_EQ(host.find("rideRoot"), nullptr);
    }
    frames(1);  // the last step, and the switch at the end of the same frame
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(director.currentName(), "ride");
    EXPECT_NE(host.find("rideRoot"), nullptr);
    EXPECT_EQ(happened, (std::vector<std::string>{"meshes", "textures", "sounds", "build rideRoot",
                                                  "loaded ride"}));
    frames(2);  // nothing more happens once it is done
    EXPECT_EQ(happened.size(), 5u);
}

TEST_F(SceneDirectorTest, UnknownScenesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(director.loadImmediately("menu"));
    happened.clear();
    for (const char* key : {"nowhere", "Menu", "3", "-1", "", "1x", " 1"}) {
        SCOPED_TRACE(std::string("'") + key + "'");
        EXPECT_FALSE(director.has(key));
        EXPECT_EQ(director.resolve(key), std::nullopt);
        EXPECT_FALSE(director.load(key));
        EXPECT_FALSE(director.loadImmediately(key));
        EXPECT_EQ(director.loadInBackground(key), nullptr);
        frames(1);
        EXPECT_EQ(director.currentName(), "menu");
        EXPECT_NE(host.find("menuRoot"), nullptr);
    }
    EXPECT_TRUE(happened.empty());
    EXPECT_TRUE(left->empty());
}

TEST_F(SceneDirectorTest, OldSceneObjectsLeaveAndKeptOnesStay) {
    ASSERT_TRUE(director.loadImmediately("menu"));
    Ref<GameObject> root(host.find("menuRoot"));
    auto& child = host.createObject("menuChild", root.get());
    child.addComponent<Leaver>().log = left;
    Ref<GameObject> childRef(&child);
    auto& kept = host.createObject("keeper");
    kept.addComponent<Leaver>().log = left;
    auto& keptChild = host.createObject("keeperChild", &kept);
    host.keepAcrossLoads(kept);
    Ref<GameObject> keptRef(&kept);

    ASSERT_TRUE(director.loadImmediately("ride"));
    // The old scene's tree left with its destroy hooks; references to it read as null.
    EXPECT_EQ(*left, (std::vector<std::string>{"menuRoot", "menuChild"}));
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(host.findAny("menuRoot"), nullptr);
    // What was kept is still there, with its children, beside the new scene.
    ASSERT_NE(keptRef, nullptr);
    EXPECT_EQ(host.findAny("keeperChild"), &keptChild);
    EXPECT_NE(host.find("rideRoot"), nullptr);

    ASSERT_TRUE(director.loadImmediately("menu"));
    EXPECT_NE(keptRef, nullptr);
    EXPECT_EQ(left->back(), "rideRoot");
}

TEST(SceneDirectorBuild, AFailingBuilderStillSwitchesTheScene) {
    FrameHost host{3};
    SceneDirector director{host};
    director.add("broken", 4, [&host](SceneBuild& b) {
        b.objects([&host] {
            host.createObject("halfMade");
            throw std::runtime_error("no more");
        });
    });
    ASSERT_TRUE(director.loadImmediately("broken"));
    EXPECT_EQ(director.currentName(), "broken");
    EXPECT_NE(host.find("halfMade"), nullptr);  // what was made before the throw is kept
    test::runFrames(host, 2, kFrame);
}

}  // namespace
}  // namespace eng
