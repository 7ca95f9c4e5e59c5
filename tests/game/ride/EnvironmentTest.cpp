// The environment chooser: which draw it makes, what it switches on, and the real scene's five
// environments.

#include "WorldScene.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace game;
using namespace game::test;

namespace {

// A chooser with five sets, five backdrops and five skies, all off.
struct Chooser {
    eng::FrameHost host;
    GenerateRM* rm = nullptr;
    std::vector<eng::GameObject*> sets, backdrops;

    // Sets, backdrops and skies are filled in the same order, so position v means the same
    // environment in all three lists. The seed goes to the host, which makes the draw repeatable
    // for a given seed.
    explicit Chooser(std::uint64_t seed) : host(seed) {
        host.beginBuild();
        auto& o = host.createObject("GenerateRM");
        rm = &o.addComponent<GenerateRM>();
        for (int v = 0; v < 5; ++v) {
            sets.push_back(&host.createObject("RM" + std::to_string(v)));
            backdrops.push_back(&host.createObject("Sky" + std::to_string(v)));
            // Everything starts off, so an object found active later was switched on by the
            // chooser.
            sets.back()->setActive(false);
            backdrops.back()->setActive(false);
            rm->RMS.emplace_back(sets.back());
            rm->skyboxPlane.emplace_back(backdrops.back());
            rm->skies.push_back(std::make_shared<eng::Material>("sky" + std::to_string(v)));
        }
        host.endBuild();
        // The tests read the result straight after construction, so the draw has to be finished by
        // the end of this frame.
        host.runFrame(1.0 / 64.0);
    }
};

}  // namespace

// Runs 400 seeds and checks each draw against the one before it. With five sets the second draw
// covers 0 to 3, so a repeat is accepted only there; a repeated 4 or higher would mean that the
// first draw was kept although it matched.
TEST(Environment, ADrawNeverRepeatsThePreviousOneUnlessItsSecondDrawDoes) {
    resetWorldState();
    int seen[24] = {};
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        // Walks the previous draw through all 24 values: seed 1 gives 1, seed 24 gives 0 and seed
        // 400 gives 16, so each value is tried at least 16 times.
        const int previous = static_cast<int>(seed % 24);
        // This has to come before the Chooser is built, because its constructor already runs the
        // draw that compares against this value.
        GenerateRM::lastRandom = previous;
        Chooser c(seed);
        const int index = c.rm->index;
        // Both bounds are asserts, not expects, since the index is used below to write into the 24
        // slots of seen.
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 23);
        ++seen[index];
        if (index == previous) {
            // Only a second draw repeats, and it draws from 0..(sets - 2).
            EXPECT_LE(index, 3) << "seed " << seed;
        }
        EXPECT_EQ(GenerateRM::lastRandom, index);
        // The draw is not the environment itself but a position in the table: draw 7 and draw 15
        // both give environment 2.
        const int v = c.rm->randArray[static_cast<std::size_t>(index)];
        EXPECT_EQ(GenerateRM::currentRM, v);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(c.sets[static_cast<std::size_t>(k)]->activeSelf(), k == v);
            EXPECT_EQ(c.backdrops[static_cast<std::size_t>(k)]->activeSelf(), k == v);
        }
        // Compares the material pointers, so the skybox must be the very object in the list and
        // not one that merely looks the same.
        EXPECT_EQ(eng::RenderSettings::current().skybox, c.rm->skies[static_cast<std::size_t>(v)]);
    }
    // 400 draws over 24 values average more than 16 each, so a value that never appears points to
    // a draw range that is too narrow.
    for (int i = 0; i < 24; ++i)
        EXPECT_GT(seen[i], 0) << "draw " << i << " never came up";
    resetWorldState();
}

// The table is not a plain cycle: position 15 holds 2 where counting on would give 0. Within draws
// 0 to 23, environment 2 therefore comes up at six positions and environment 0 at four.
TEST(Environment, TheDrawTableMapsTwentyFiveDrawsOntoFiveEnvironments) {
    GenerateRM rm;
    const std::array<std::int32_t, 25> expected = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2,
                                                   3, 4, 2, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    EXPECT_EQ(rm.randArray, expected);
    EXPECT_EQ(rm.index, 0);
}

// A normal draw writes its index to lastRandom, so the untouched 9 shows that no draw was
// recorded. Position 9 of the table holds 4, so the 3 seen here cannot come from the old draw
// either.
TEST(Environment, AForcedEnvironmentLeavesTheDrawAlone) {
    resetWorldState();
    GenerateRM::lastRandom = 9;
    GenerateRM::forcedVariant = 3;
    Chooser c(5);
    EXPECT_EQ(GenerateRM::currentRM, 3);
    EXPECT_EQ(GenerateRM::lastRandom, 9);
    EXPECT_TRUE(c.sets[3]->activeSelf());
    EXPECT_FALSE(c.sets[0]->activeSelf());
    resetWorldState();
}

TEST(Environment, EveryEnvironmentOfTheRealSceneSwitchesOnItsOwnRoadsideAndLook) {
    for (int v = 0; v < 5; ++v) {
        WorldScene s;
        // Set before the world is built, because the choice is made while the scene builds and
        // starts.
        GenerateRM::forcedVariant = v;
        s.buildWorldAndStart();
        // The order of the labels is the order of the variants, so labels[v] names the environment
        // forced above.
        const char* labels[] = {"countryside", "desert", "city", "snow", "night"};
        for (int k = 0; k < 5; ++k) {
            const std::string set = std::string("RM_") + labels[k];
            const std::string sky = std::string("SkyBackdrop_") + labels[k];
            ASSERT_NE(s.host.findAny(set), nullptr) << set;
            // Four of the five sets are switched off, so the lookup must also return inactive
            // objects.
            EXPECT_EQ(s.host.findAny(set)->activeSelf(), k == v) << set;
            EXPECT_EQ(s.host.findAny(sky)->activeSelf(), k == v) << sky;
            // Every road block carries each set; only the chosen one is on.
            int on = 0, all = 0;
            for (auto* block : s.roadBlocks()) {
                auto* group = block->gameObject().findChild(std::string("Env_") + labels[k]);
                ASSERT_NE(group, nullptr);
                ++all;
                // Counts a group only if it and all its parents are active.
                on += group->activeInHierarchy() ? 1 : 0;
            }
            EXPECT_EQ(on, k == v ? all : 0) << labels[k];
        }
        const auto& look = eng::RenderSettings::current();
        EXPECT_TRUE(look.fog);
        EXPECT_LT(look.fogEnd, 600.0f) << "the far road melts into the fog";
        ASSERT_NE(look.skybox, nullptr);
        // The backdrop rides along with the bike.
        s.run(1.0);
        auto* backdrop = s.host.find(std::string("SkyBackdrop_") + labels[v]);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_NEAR(backdrop->transform().position().z, s.bikeObject()->transform().position().z,
                    0.01f);
    }
}

// The order of checks matters: mesh() builds what is missing, so meshPending() has to be read
// before it. From the second block on, the desert set is still pending although the previous
// block's was built, so each block builds its own.
TEST(Environment, ARoadsideSetIsBuiltOnlyWhenItsMeshIsAskedFor) {
    // A headless ride never draws: none of the five environments' sets is made, not even the
    // chosen one's, until something asks for its mesh (drawing does).
    WorldScene s;
    GenerateRM::forcedVariant = 1;
    s.buildWorldAndStart();
    s.run(1.0);
    const char* labels[] = {"countryside", "desert", "city", "snow", "night"};
    for (auto* block : s.roadBlocks()) {
        for (int k = 0; k < 5; ++k) {
            auto* group = block->gameObject().findChild(std::string("Env_") + labels[k]);
            ASSERT_NE(group, nullptr);
            auto* props = group->findChild("Props");
            ASSERT_NE(props, nullptr);
            auto* r = props->getComponent<eng::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->meshPending()) << labels[k];
            // Its rocks are there from the start all the same (the towns have none).
            if (k != 2 && k != 4) {
                EXPECT_NE(group->findChild("Boulder0"), nullptr) << labels[k];
            }
        }
        auto* chosen = block->gameObject().findChild("Env_desert")->findChild("Props");
        // This call is the request that makes the mesh, which is why the same renderer is no
        // longer pending three lines down.
        const auto& mesh = chosen->getComponent<eng::MeshRenderer>()->mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->triangleCount(), 100u);
        EXPECT_FALSE(chosen->getComponent<eng::MeshRenderer>()->meshPending());
    }
    // The far scenery waits the same way; only the night has its glow.
    for (int k = 0; k < 5; ++k) {
        auto* sky = s.host.findAny(std::string("SkyBackdrop_") + labels[k]);
        ASSERT_NE(sky, nullptr);
        EXPECT_TRUE(sky->getComponent<eng::MeshRenderer>()->meshPending()) << labels[k];
        EXPECT_EQ(sky->findChild("Lights") != nullptr, k == 4) << labels[k];
    }
    // The loop above has already asserted that this backdrop exists and that its mesh is still
    // pending.
    auto* desert = s.host.findAny("SkyBackdrop_desert")->getComponent<eng::MeshRenderer>();
    ASSERT_NE(desert->mesh(), nullptr);
    EXPECT_GT(desert->mesh()->triangleCount(), 100u);
}
