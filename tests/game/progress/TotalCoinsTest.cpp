/*
 * Checks that the coin wallet keeps its stored balance, its cached field and its shown text in
 * step through additions, deductions, clearing and store reopening. The wallet fixtures make an
 * in-memory store current and build a scene with one wallet, which loads and shows its balance on
 * its first frame. A test therefore writes its starting balance to the store, runs a frame, and
 * only then calls the wallet. The store is the authority and the field a copy that can lag behind
 * it. Static members are shared by every wallet in the process, so the fixtures reset them around
 * each test.
 */
#include "game/progress/TotalCoins.h"

#include "ProgressTestSupport.h"
#include "engine/input/ControlInput.h"
#include "game/progress/BikeConfiguration.h"
#include "game/progress/ProgressKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using progresstest::snapshot;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, since
// GoogleTest wants one fixture class per suite.
class TotalCoinsTest : public progresstest::WalletTest {};

TEST_F(TotalCoinsTest, FirstFrameRegistersTheNewestWalletAndShowsTheBalance) {
    store.setInt("TotalCoins", 250);
    std::vector<std::string> shown;
    // The hook captures locals by reference. That holds because no frame runs after the test body,
    // and the fixture's destructor clears the hook before the host is destroyed.
    TotalCoins::setLabelText = [&](eng::GameObject& l, const std::string& text) {
        EXPECT_EQ(&l, label);
        shown.push_back(text);
    };
    frame();
    EXPECT_EQ(TotalCoins::staticInstance.get(), wallet);
    EXPECT_EQ(wallet->totalCoins, 250);
    EXPECT_THAT(shown, ::testing::ElementsAre("250"));

    // The second wallet takes over the static instance on its own first frame, not when it is
    // created, so another frame is needed before the check.
    auto& second = host.createObject("Wallet2").addComponent<TotalCoins>();
    frame();
    EXPECT_EQ(TotalCoins::staticInstance.get(), &second);
}

TEST_F(TotalCoinsTest, ScriptsReachTheWalletAndItsValues) {
    frame();
    const auto& info = eng::ClassInfo::of<TotalCoins>();
    ASSERT_NE(info.instance("staticInstance"), nullptr);
    EXPECT_EQ((*info.instance("staticInstance"))(), wallet);
    ASSERT_NE(info.value("devKeysEnabled"), nullptr);
    EXPECT_TRUE(info.value("devKeysEnabled")->classWide);
    // Values cross this interface as text: the empty store's balance reads "0", and an object
    // reference reads as the object's name.
    EXPECT_EQ(info.value("totalCoins")->get(wallet), "0");
    EXPECT_EQ(info.value("coinsTxt")->get(wallet), "CoinsLabel");

    const auto* index = eng::ClassInfo::of<BIKESelection>().value("BIKEIndex");
    ASSERT_NE(index, nullptr);
    // A class-wide value belongs to no object, hence the null target. The 4 stays in the static
    // member until the fixture's destructor puts 0 back.
    ASSERT_TRUE(index->set(nullptr, "4"));
    EXPECT_EQ(BIKESelection::BIKEIndex, 4);
}

// One operation on a stored balance. The start is written straight to the store, so it may be a
// negative balance that the wallet's own operations would not leave behind.
struct BalanceCase {
    const char* name;
    int start;
    std::function<void(TotalCoins&)> change;
    int expected;
};

class TotalCoinsBalanceTest : public progresstest::WalletTest,
                              public ::testing::WithParamInterface<BalanceCase> {};

// Checks four views of one balance: the stored value, the cached field, the getter and the last
// text. No label hook is set here, so lastShownText must be recorded even when nothing receives
// it.
TEST_P(TotalCoinsBalanceTest, ChangesTheStoredBalanceAndTheLabel) {
    store.setInt("TotalCoins", GetParam().start);
    frame();
    GetParam().change(*wallet);
    EXPECT_EQ(store.getInt("TotalCoins"), GetParam().expected);
    EXPECT_EQ(wallet->totalCoins, GetParam().expected);
    EXPECT_EQ(wallet->getCoinCount(), GetParam().expected);
    EXPECT_EQ(wallet->lastShownText, std::to_string(GetParam().expected));
}

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

// The results are held between 0 and the largest int. Adding 10 to kMaxInt - 5 would pass the top
// by 5 and stops at kMaxInt; taking 10 from kMinInt + 5 would pass the bottom, yet must give 0. A
// stored debt is not paid off step by step either: -500 + 100 is -400, which becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Operations, TotalCoinsBalanceTest,
    ::testing::Values(
        BalanceCase{"Add", 100, [](TotalCoins& w) { w.AddCoins(1000); }, 1100},
        BalanceCase{"AddNegative", 1000, [](TotalCoins& w) { w.AddCoins(-300); }, 700},
        BalanceCase{"Deduct", 1000, [](TotalCoins& w) { w.deductCoins(300); }, 700},
        // The wallet holds no debt, whatever a caller asks.
        BalanceCase{"DeductStopsAtZero", 100, [](TotalCoins& w) { w.deductCoins(300); }, 0},
        BalanceCase{"AddNegativeStopsAtZero", 100, [](TotalCoins& w) { w.AddCoins(-300); }, 0},
        BalanceCase{"AddSaturates", kMaxInt - 5, [](TotalCoins& w) { w.AddCoins(10); }, kMaxInt},
        BalanceCase{"DeductFromADebtStopsAtZero", kMinInt + 5,
                    [](TotalCoins& w) { w.deductCoins(10); }, 0},
        BalanceCase{"AddToADebtStopsAtZero", -500, [](TotalCoins& w) { w.AddCoins(100); }, 0},
        BalanceCase{"ClearShowsZero", 900, [](TotalCoins& w) { w.ClearCoins(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TotalCoinsTest, OperationsPickUpChangesMadeDirectlyInTheStore) {
    store.setInt("TotalCoins", 500);
    frame();
    store.setInt("TotalCoins", 800);  // the end-of-run tally credits the store directly
    // The field still holds what the first frame loaded, while the getter reads the store. The
    // deduction must also start from the store: 800 - 100 = 700, where the old field would give
    // 400.
    EXPECT_EQ(wallet->totalCoins, 500);
    EXPECT_EQ(wallet->getCoinCount(), 800);
    wallet->deductCoins(100);
    EXPECT_EQ(wallet->totalCoins, 700);
    store.setInt("TotalCoins", 50);
    wallet->UpdateCoins();
    EXPECT_EQ(wallet->lastShownText, "50");
}

TEST_F(TotalCoinsTest, ClearingErasesAllProgressAndStartsTheCatalogueAfresh) {
    frame();
    wallet->AddCoins(5000);
    // The temporary is wanted only for what its constructor does: on a first start it writes the
    // default tables and sets "startup" to 1.
    BikeConfiguration{};
    for (int i = 1; i <= 5; ++i)
        store.setInt(keys::bikePurchasedKey(i), 1);
    // This key is not one of the wallet's or the catalogue's, which shows that clearing empties
    // the whole store and not a list of known keys.
    store.setString("HeadsetKit.lens", "platform entry");
    ASSERT_EQ(store.getInt("startup"), 1);

    wallet->ClearCoins();
    EXPECT_EQ(wallet->lastShownText, "0");
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(store.getInt("startup", keys::kStartupDefault), 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(store.getInt(keys::bikePurchasedKey(i), keys::kBikePurchasedDefault), 0);

    // With the "startup" mark erased, the next construction counts as a first start again and
    // rewrites the default tables.
    BikeConfiguration{};
    EXPECT_EQ(store.getString("BikeSpeed1"), "0.3|0.4|0.5");
}

TEST_F(TotalCoinsTest, AWalletWithoutLabelStillKeepsTheBalance) {
    // Must come before the first frame, because that frame already shows the balance and would
    // call the hook.
    wallet->coinsTxt = nullptr;
    bool called = false;
    TotalCoins::setLabelText = [&](eng::GameObject&, const std::string&) { called = true; };
    frame();
    wallet->AddCoins(40);
    EXPECT_EQ(wallet->totalCoins, 40);
    EXPECT_FALSE(called);
}

// ---- developer keys ----

class TotalCoinsDevKeysTest : public progresstest::WalletTest {
  protected:
    TotalCoinsDevKeysTest() { eng::setCurrent(&input); }
    ~TotalCoinsDevKeysTest() override { eng::setCurrent<eng::ControlInput>(nullptr); }

    // Runs one frame with the key down and one with it up, so that a later press of the same key
    // is a new one. Each input frame is opened before its key change is scripted and before the
    // host runs.
    void press(const char* key) {
        input.beginFrame(1.0 / 60.0);
        input.scriptKey(eng::ControlInput::keyFromName(key), true);
        frame();
        input.beginFrame(1.0 / 60.0);
        input.scriptKey(eng::ControlInput::keyFromName(key), false);
        frame();
    }

    eng::ControlInput input;
};

TEST_F(TotalCoinsDevKeysTest, DoNothingWithoutTheDevFlag) {
    store.setInt("TotalCoins", 300);
    store.setInt("BestScore", 77);
    frame();
    // Taken after the first frame, so the comparison covers only what the key presses do.
    const auto before = snapshot(store);
    press("G");
    press("D");
    press("g");
    press("d");
    EXPECT_EQ(snapshot(store), before);
    EXPECT_EQ(wallet->lastShownText, "300");
}

TEST_F(TotalCoinsDevKeysTest, WithTheDevFlagGAddsCoinsAndDErasesTheStore) {
    TotalCoins::devKeysEnabled = true;
    store.setInt("TotalCoins", 300);
    store.setInt("BestScore", 77);
    frame();
    // The balance rises by 1000 once, from 300 to 1300, although the press spans two frames.
    press("G");
    EXPECT_EQ(store.getInt("TotalCoins"), 1300);
    EXPECT_EQ(wallet->lastShownText, "1300");
    press("D");
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(wallet->lastShownText, "1300") << "D leaves the label as it was";
}

// ---- a real store file ----

class TotalCoinsFileTest : public ::testing::Test {
  protected:
    TotalCoinsFileTest()
        : dir(fs::temp_directory_path() /
              ("progress-wallet-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The process id and test name keep concurrent runs apart; a directory left by an earlier
        // run with the same name is emptied first, so the first session starts at 0.
        fs::remove_all(dir);
        fs::create_directories(dir);
        progresstest::resetClassWideValues();
    }
    ~TotalCoinsFileTest() override {
        progresstest::resetClassWideValues();
        eng::setCurrent<eng::SettingsStore>(nullptr);
        fs::remove_all(dir);
    }

    // Opens the file, runs `use` with a fresh wallet on it, and closes the file again.
    void session(const std::function<void(TotalCoins&)>& use) {
        eng::SettingsStore store(dir / "progress.db");
        ASSERT_TRUE(store.persistent());
        eng::setCurrent(&store);
        {
            // The inner block ends the host and its wallet while the store is still open and
            // current. Only then is the current pointer cleared and the store closed by leaving
            // the function.
            eng::FrameHost host;
            auto& wallet = host.createObject("Wallet").addComponent<TotalCoins>();
            host.runFrame(1.0 / 60.0);
            use(wallet);
        }
        eng::setCurrent<eng::SettingsStore>(nullptr);
    }

    fs::path dir;
};

TEST_F(TotalCoinsFileTest, TheBalanceSurvivesClosingAndReopeningTheStore) {
    session([](TotalCoins& w) {
        EXPECT_EQ(w.totalCoins, 0);
        w.AddCoins(1500);
        w.deductCoins(400);
    });
    // The new wallet must find 1500 - 400 = 1100 in the file. It then leaves 1100 - 1000 - 50 = 50
    // for the third session.
    session([](TotalCoins& w) {
        EXPECT_EQ(w.totalCoins, 1100);
        EXPECT_EQ(w.lastShownText, "1100");
        w.deductCoins(1000);
        w.AddCoins(-50);
    });
    session([](TotalCoins& w) { EXPECT_EQ(w.getCoinCount(), 50); });
}

}  // namespace
}  // namespace game
