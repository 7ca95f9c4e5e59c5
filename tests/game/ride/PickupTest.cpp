// What the bike does with what it touches (in the order the kinds are tested), the magnet's
// timing, and the coins: their pull to the bike, the nitrous they add, the magnet box.

#include "WorldScene.h"

#include "engine/physics/BoxCollider.h"
#include "game/progress/ProgressKeys.h"

using namespace game;
using namespace game::test;

namespace {

// An object with a trigger box named and tagged as a pickup, 50 units to the side.
eng::Collider& touchable(WorldScene& s, const std::string& name, const std::string& tag) {
    // At 50 units to the side the bike does not reach the box by riding, so the touch happens only
    // when a test calls onTriggerEnter itself. The returned collider belongs to the new object and
    // dies with it, so callers keep a Ref to the object for checks made after a frame.
    s.host.beginBuild();
    auto& o = s.host.createObject(name);
    o.setTag(tag);
    o.transform().setPosition({50.0f, 1.0f, 0.0f});
    auto& box = o.addComponent<eng::BoxCollider>();
    box.setTrigger(true);
    s.host.endBuild();
    return box;
}

// Counts the magnet events.
struct MagnetLog {
    // The magnet events are class-wide and outlive the log, and their handlers hold its address,
    // so the destructor must unsubscribe. Both tests declare the log after the scene, so it goes
    // first and the host that the second handler captures is still there.
    int on = 0, off = 0;
    std::vector<double> offTimes;
    explicit MagnetLog(eng::FrameHost& host) {
        playerBIKEControl::switchOnMagnetPower.subscribe(this, [this] { ++on; });
        playerBIKEControl::switchOFFMagnetPower.subscribe(this, [this, &host] {
            ++off;
            offTimes.push_back(host.clock().sceneTime);
        });
    }
    ~MagnetLog() {
        playerBIKEControl::switchOnMagnetPower.unsubscribe(this);
        playerBIKEControl::switchOFFMagnetPower.unsubscribe(this);
    }
};

int explosions(WorldScene& s) {
    return static_cast<int>(s.named("Explosion").size());
}

}  // namespace

// Calls the bike's handler once per case and checks all effects a frame later. The cases share one
// scene, so fuel, nitrous and coins are set anew for each, while blasts and magnet events are
// compared with their count before the touch. The amounts follow from the table: Dynamite50 takes
// 40 to -10 without stopping at zero, Dynamite25 leaves 15, a fuel can adds 10 and InstantNitrous
// adds 30.
TEST(Pickups, EachKindHasItsEffectAndTheFirstMatchWins) {
    struct Case {
        const char* name;
        const char* tag;
        float fuel;     // fuel afterwards, from 40
        float nitrous;  // reserve afterwards, from 10
        // A plain "coin" object is counted but stays, since this test gives it no coinControl to
        // carry it to the bike.
        int coins;      // coins counted
        bool gone;      // the object is removed
        bool blast;     // an explosion appears
    };
    const Case cases[] = {
        {"Coin", "coin", 40, 10, 1, false, false},
        {"Coin", "Coin", 40, 10, 0, false, false},  // capital C is not a coin
        {"Magnet", "Untagged", 40, 10, 0, true, false},
        {"InstantNitrous", "PowerUp", 40, 40, 0, true, false},
        {"Dynamite50", "Dynamite50", -10, 10, 0, true, true},
        {"Dynamite25", "Dynamite25", 15, 10, 0, true, true},
        {"FuelCan", "Fuel", 50, 10, 0, true, false},
        {"Magnet", "coin", 40, 10, 1, false, false},               // the tag test comes first
        {"InstantNitrousMagnet", "Fuel", 40, 10, 0, true, false},  // magnet before nitrous
        {"Rock", "Untagged", 40, 10, 0, false, false},
    };
    WorldScene s;
    s.buildWorldAndStart();
    s.nitrous->setEnabled(false);  // no refill while the cases run
    MagnetLog magnets(s.host);
    for (const Case& c : cases) {
        playerBIKEControl::bikeFuel = 40;
        NitrousIndicator::NitrousCount = 10;
        GamePlayController::collectedCoinsCounts = 0;
        const int blastsBefore = explosions(s);
        const int magnetsBefore = magnets.on;
        auto& collider = touchable(s, c.name, c.tag);
        // The Ref turns null once the object is destroyed, which is how removal is detected below;
        // the collider reference must not be used after that.
        eng::Ref<eng::GameObject> object = &collider.gameObject();
        s.bike()->onTriggerEnter(collider);
        s.frames(1);
        const std::string what = std::string(c.name) + "/" + c.tag;
        // Works out the expected magnet event from the same order of tests: the name contains
        // "Magnet" and the tag does not contain "coin". InstantNitrousMagnet therefore counts, and
        // its "Fuel" tag adds no fuel, while Magnet tagged "coin" does not count.
        const bool magnet = std::string(c.name).find("Magnet") != std::string::npos &&
                            std::string(c.tag).find("coin") == std::string::npos;
        EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, c.fuel) << what;
        EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.nitrous) << what;
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, c.coins) << what;
        EXPECT_EQ(!object, c.gone) << what;
        EXPECT_EQ(explosions(s) - blastsBefore, c.blast ? 1 : 0) << what;
        EXPECT_EQ(magnets.on - magnetsBefore, magnet ? 1 : 0) << what;
        // Holds even for Dynamite50: fuel of -10 does not end the run within this one frame, and
        // the next case sets it back to 40.
        EXPECT_FALSE(GamePlayController::isGameEnded) << what;
        // Coins and the rock survive their touch, so they are cleared here to keep them out of the
        // next case.
        if (object) s.host.destroy(*object);
    }
}

// Unlike the two lighter kinds, this one ends the run within the same frame as the blast.
TEST(Pickups, HeavyDynamiteExplodesAndCrashesTheBike) {
    WorldScene s;
    s.buildWorldAndStart();
    auto& collider = touchable(s, "Dynamite100", "Dynamite100");
    eng::Ref<eng::GameObject> object = &collider.gameObject();
    s.bike()->onTriggerEnter(collider);
    s.frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(explosions(s), 1);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(s.bike()->currentState, playerstates::Playerdead);
}

TEST(Pickups, TheBlastRemovesItselfAfterPlaying) {
    WorldScene s;
    s.buildWorldAndStart();
    s.bike()->onTriggerEnter(touchable(s, "Dynamite25", "Dynamite25"));
    s.frames(1);
    // Without this check the zero below would also pass if no blast had ever appeared.
    ASSERT_EQ(explosions(s), 1);
    s.run(2.0);
    EXPECT_EQ(explosions(s), 0);
}

// A second magnet neither extends nor replaces the first. With none bought the length is 3, so
// touches at 0 and 2 seconds end at 3 and 5; with four bought it is 7, giving 7 and 9. The 14
// seconds of riding cover both.
TEST(Pickups, EachMagnetSchedulesItsOwnEndLengthenedByTheBoughtMagnets) {
    for (int bought : {0, 4}) {
        WorldScene s;
        // The bought count has to be in the store before the world is built and the bike reads it.
        s.store.setInt(std::string(keys::kMagnetCount), bought);
        s.buildWorldAndStart();
        MagnetLog magnets(s.host);
        const double t0 = s.host.clock().sceneTime;
        s.bike()->onTriggerEnter(touchable(s, "Magnet", "PowerUp"));
        s.run(2.0);
        s.bike()->onTriggerEnter(touchable(s, "Magnet", "PowerUp"));
        s.run(12.0);
        const double length = 3.0 + bought;
        ASSERT_EQ(magnets.on, 2);
        ASSERT_EQ(magnets.off, 2) << "nothing cancels the first end";
        EXPECT_NEAR(magnets.offTimes[0] - t0, length, 0.03);
        EXPECT_NEAR(magnets.offTimes[1] - t0, length + 2.0, 0.03);
    }
}

// The coin pointers are read again after the 3.1 second ride, so both groups have to last that
// long. They are placed 100 and 200 units ahead and 8 to the side, out of the bike's path.
TEST(Coins, MagnetPowerGrowsEveryCoinBoxAndTheEndRestoresIt) {
    WorldScene s;
    s.buildWorldAndStart();
    auto& group = s.host.instantiate(s.director->coinsParent.at(0));
    group.transform().setPosition(s.bikeObject()->transform().position() + glm::vec3(-8, 3, 100));
    // Each coin notes its own box size in this frame, before the magnet changes it.
    s.frames(1);
    auto coins = group.getComponentsInChildren<coinControl>();
    ASSERT_GE(coins.size(), 5u);
    const glm::vec3 original = coins[0]->box->size();
    EXPECT_EQ(coins[0]->originalScale, original);

    s.bike()->onTriggerEnter(touchable(s, "Magnet", "PowerUp"));
    s.frames(1);
    for (auto* c : coins)
        EXPECT_EQ(c->box->size(), glm::vec3(9.0f));
    // A group spawned during magnet power starts with the big box.
    auto& late = s.host.instantiate(s.director->coinsParent.at(1));
    late.transform().setPosition(s.bikeObject()->transform().position() + glm::vec3(8, 3, 200));
    s.frames(1);
    auto lateCoins = late.getComponentsInChildren<coinControl>();
    ASSERT_FALSE(lateCoins.empty());
    EXPECT_EQ(lateCoins[0]->box->size(), glm::vec3(9.0f));

    // Just beyond the 3 seconds that a magnet lasts with none bought.
    s.run(3.1);
    EXPECT_FALSE(coinControl::isONMagetPower);
    EXPECT_EQ(coins[0]->box->size(), original);
    // Works only if the late coin noted its size before taking the big box; noted afterwards, 9
    // would count as its original and the box would never shrink.
    EXPECT_EQ(lateCoins[0]->box->size(), lateCoins[0]->originalScale);
    EXPECT_NE(lateCoins[0]->originalScale, glm::vec3(9.0f)) << "its own size, not the big box";
}

// A coin is worth 0.3 nitrous, given only while the reserve is below 100. The sum is not cut off
// at 100: 99.9 becomes 100.2, while exactly 100 stays as it is.
TEST(Coins, ATouchedCoinFliesToTheBikeAndAddsNitrousBelowAHundred) {
    struct Case {
        float before, after;
    };
    for (const Case& c : {Case{99.9f, 100.2f}, Case{100.0f, 100.0f}, Case{10.0f, 10.3f}}) {
        WorldScene s;
        s.buildWorldAndStart();
        // With the speed at zero, the gap closes by the coin's movement and not by the bike riding
        // towards it.
        btnRace::bikeSpeedValue = 0.0f;
        s.nitrous->setEnabled(false);  // no refill while the coin flies
        s.frames(1);
        auto& group = s.host.instantiate(s.director->coinsParent.at(0));
        group.transform().setPosition(s.bikeObject()->transform().position() + glm::vec3(0, 3, 30));
        s.frames(1);
        auto* coin = group.getComponentsInChildren<coinControl>().at(0);
        eng::Ref<eng::GameObject> coinObject = &coin->gameObject();
        NitrousIndicator::NitrousCount = c.before;
        s.bike()->onTriggerEnter(*coin->getComponent<eng::Collider>());
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1) << "counted at the touch";
        EXPECT_TRUE(coin->moveToPlayer);
        s.frames(1);
        // Losing the collider means the flying coin cannot touch the bike again and be counted
        // twice.
        EXPECT_EQ(coinObject->getComponent<eng::Collider>(), nullptr) << "its trigger is gone";
        // Two units a frame: about 15 frames to cover the 30 units.
        const float z0 = coinObject->transform().position().z;
        s.frames(1);
        EXPECT_NEAR(z0 - coinObject->transform().position().z, 2.0f, 0.1f);
        // The flight takes about a quarter of a second at 64 frames a second, so the limit of one
        // second leaves ample room.
        ASSERT_TRUE(s.runUntil([&] { return !coinObject; }, 1.0));
        EXPECT_NEAR(NitrousIndicator::NitrousCount, c.after, 1e-4f) << c.before;
    }
}

TEST(Coins, ACrashRemovesEveryCoinAndKeepsTheCount) {
    WorldScene s;
    s.buildWorldAndStart();
    auto& group = s.host.instantiate(s.director->coinsParent.at(3));
    group.transform().setPosition(s.bikeObject()->transform().position() + glm::vec3(0, 3, 200));
    s.frames(1);
    auto coins = group.getComponentsInChildren<coinControl>();
    ASSERT_FALSE(coins.empty());
    s.bike()->onTriggerEnter(*coins[0]->getComponent<eng::Collider>());
    // The crash comes before any frame has run, so the touched coin is still on its way. It is
    // removed with the others, yet stays counted because counting happens at the touch.
    s.bike()->BikeCrashScnarionDynamite();
    s.frames(1);
    EXPECT_TRUE(group.getComponentsInChildren<coinControl>(true).empty());
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1);
}

// Two things are left 40 and 60 units ahead and a third 400 ahead. The first two must vanish
// before the bike has covered 200 units, which shows that they go because they were passed and not
// at the end of a long wait.
TEST(Coins, GroupsAndPickupsLeftBehindGoOnceOutOfView) {
    WorldScene s;
    s.buildWorldAndStart();
    const glm::vec3 bike = s.bikeObject()->transform().position();
    // Off the bike's line, so it rides past without touching them.
    eng::Ref<eng::GameObject> coins = &s.host.instantiate(s.director->coinsParent.at(0));
    coins->transform().setPosition(bike + glm::vec3(-8.0f, 3.0f, 40.0f));
    eng::Ref<eng::GameObject> pickup = &s.host.instantiate(s.director->powerPickups.at(0));
    pickup->transform().setPosition(bike + glm::vec3(8.0f, 5.0f, 60.0f));
    eng::Ref<eng::GameObject> ahead = &s.host.instantiate(s.director->FuelCan.at(0));
    ahead->transform().setPosition(bike + glm::vec3(8.0f, 1.0f, 400.0f));
    // Both are still there after half a second, so removal does not strike things that have only
    // just been placed.
    s.run(0.5);
    ASSERT_TRUE(coins);
    ASSERT_TRUE(pickup);
    ASSERT_TRUE(s.runUntil([&] { return !coins && !pickup; }, 8.0));
    EXPECT_LT(s.bikeObject()->transform().position().z, bike.z + 200.0f);
    EXPECT_TRUE(ahead) << "what still lies ahead stays";
    // A zero count shows that the coins were removed for being passed, not collected.
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);
}
