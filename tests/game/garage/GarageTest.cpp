// The garage controller, its purchase popup and the showcase drive-in, on a small garage made of
// bare objects: six display objects, the buttons, the dialogs, the labels and three stat panels.
#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/ui/Label.h"
#include "game/garage/BIKESelection.h"
#include "game/garage/BikeMove.h"
#include "game/garage/BikeSelectionPanel.h"
#include "game/garage/WheleRotation.h"
#include "game/garage/buyPopUP.h"
#include "game/progress/ArrayPrefs.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/ProgressTestSupport.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace game {
namespace {

using progresstest::snapshot;

// Keeps a pointer to each object the garage switches, so a test clicks by name and then reads
// which objects are active. The popup and the acknowledgement each have a buyPopUP of their own,
// working on the same buy and play buttons.
class Garage : public progresstest::WalletTest {
  protected:
    Garage() {
        eng::setCurrent(&input);
        // These values are class-wide, so they are cleared before the build; a price or a
        // developer switch left by an earlier test would otherwise still be set.
        buyPopUP::BIKECost = 0;
        BIKESelection::devKeysEnabled = false;
        host.beginBuild();
        mainMenu = &object("MainMenu");
        modes = &object("ModeSelection");
        showcase = &object("Showcase");
        controlDial = &object("ControlDial");
        vrControlDial = &object("VRControlDial");
        screen = &object("Garage");
        sel = &screen->addComponent<BIKESelection>();
        // The order of creation is the bike index, which the controller's list and the displays
        // member must share for shownDisplays to mean anything.
        for (int i = 0; i < 6; ++i) {
            displays.push_back(&object("Bike" + std::to_string(i), showcase));
            sel->BIKEMeshObjs.emplace_back(displays.back());
        }
        buy = &object("BuyBike", screen);
        play = &object("Next", screen);
        upgrade = &object("UpgradeButton", screen);
        // The three dialogs start hidden, so finding one active later means that a click opened
        // it.
        insufficient = &object("InsufficientDialog", screen, false);
        popup = &object("BuyPopup", screen, false);
        ack = &object("PurchaseAcknowledge", screen, false);
        for (auto* l : {&name, &speed, &price, &up1, &up2, &up3})
            *l = &object("Label", screen).addComponent<eng::Label>();
        // This order fixes what the tests mean by panels[0], panels[1] and panels[2]: speed, brake
        // and handling.
        for (const char* tag : {"SpeedSlider", "BrakeSlider", "HandlingSlider"}) {
            auto& p = object(std::string(tag) + "Panel", screen);
            p.setTag(tag);
            auto& panel = p.addComponent<BikeSelectionPanel>();
            panel.green = &object("Green", &p);
            panel.yellow = &object("Yellow", &p);
            panel.red = &object("Red", &p);
            panels.push_back(&panel);
        }
        auto& popupLogic = popup->addComponent<buyPopUP>();
        cost = &object("Cost", popup).addComponent<eng::Label>();
        popupLogic.costText = cost;
        popupLogic.PurchaseAcknowledgeDialog = ack;
        auto& ackLogic = ack->addComponent<buyPopUP>();
        // Both handlers get the buttons, but the cost label and the acknowledgement dialog go to
        // the popup's handler alone.
        for (auto* logic : {&popupLogic, &ackLogic}) {
            logic->buyButton = buy;
            logic->playButton = play;
        }
        popupHandler = &popupLogic;
        ackHandler = &ackLogic;

        sel->_showcase = showcase;
        sel->buyButton = buy;
        sel->playButton = play;
        sel->buyPopUp = popup;
        sel->ModeSelection = modes;
        // Despite its name this list holds the upgrade button here, which shows for an owned bike
        // and hides for a locked one.
        sel->Buybuttons = {upgrade};
        sel->mainmenu = mainMenu;
        sel->bikeSelection = screen;
        sel->InsufficientDialog = insufficient;
        sel->controlDial = controlDial;
        sel->vrControlDial = vrControlDial;
        // The same object as mainmenu above, so a return to the menu shows in mainMenu through
        // either reference.
        sel->menuObj = mainMenu;
        sel->BikeNameText = name;
        sel->BikeSpeedText = speed;
        sel->BikePriceText = price;
        sel->Update1Price = up1;
        sel->Update2Price = up2;
        sel->Update3Price = up3;
        host.endBuild();
    }
    // The current input points at a member of this fixture, so it is cleared here, before that
    // member is destroyed.
    ~Garage() override {
        BIKESelection::devKeysEnabled = false;
        eng::setCurrent<eng::ControlInput>(nullptr);
    }
    void SetUp() override { frame(); }

    eng::GameObject& object(const std::string& n, eng::GameObject* parent = nullptr,
                            bool active = true) {
        auto& o = host.createObject(n, parent);
        o.setActive(active);
        return o;
    }
    // Clicks a button of the garage (a fresh object with that name, as the scene's buttons are).
    void click(const char* buttonName) { sel->OnClick(host.createObject(buttonName)); }
    void clickPopup(buyPopUP& handler, const char* buttonName) {
        handler.OnClickGG(host.createObject(buttonName));
    }
    // Writing to the store does not go through the wallet, so the wallet is told to refresh and
    // its shown text agrees with the new balance.
    void setCoins(int coins) {
        store.setInt(keys::kTotalCoins, coins);
        wallet->UpdateCoins();
    }
    // The input frame is opened before the key changes and the host runs afterwards, so the
    // components see the change within that same frame.
    void key(const char* k, bool down) {
        input.beginFrame(1.0 / 60.0);
        input.scriptKey(eng::ControlInput::keyFromName(k), down);
        frame();
    }
    // A full tap in two frames. The garage acts on the way up, so the second frame is the one with
    // the effect.
    void release(const char* k) {
        key(k, true);
        key(k, false);
    }
    std::vector<bool> shownDisplays() const {
        std::vector<bool> out;
        for (auto* d : displays)
            out.push_back(d->activeSelf());
        return out;
    }
    // The picture shownDisplays gives when a single bike is on show. The index must lie between 0
    // and 5.
    static std::vector<bool> only(int index) {
        std::vector<bool> out(6, false);
        out[static_cast<std::size_t>(index)] = true;
        return out;
    }

    eng::ControlInput input;
    BIKESelection* sel = nullptr;
    eng::GameObject *mainMenu, *modes, *showcase, *controlDial, *vrControlDial, *screen;
    eng::GameObject *buy, *play, *upgrade, *insufficient, *popup, *ack;
    eng::Label *name, *speed, *price, *up1, *up2, *up3, *cost;
    buyPopUP* popupHandler = nullptr;
    buyPopUP* ackHandler = nullptr;
    std::vector<eng::GameObject*> displays;
    std::vector<BikeSelectionPanel*> panels;
};

// One bike's labels, compared character for character: the trailing spaces and the free bike's
// different price wording count.
struct BikeRow {
    int index;
    const char* name;
    const char* speed;
    const char* price;
};

class GarageBikeTable : public Garage, public ::testing::WithParamInterface<BikeRow> {};

TEST_P(GarageBikeTable, BrowsingShowsTheBikesLabelsExactly) {
    const auto& row = GetParam();
    // showNextBIKE moves on by one, so the test starts one bike earlier. Bike 0 has none before it
    // and is reached by wrapping from 5, set on the next line.
    BIKESelection::BIKEIndex = row.index - 1;
    if (row.index == 0) BIKESelection::BIKEIndex = 5;
    sel->showNextBIKE();
    EXPECT_EQ(BIKESelection::BIKEIndex, row.index);
    EXPECT_EQ(name->text, row.name);
    EXPECT_EQ(speed->text, row.speed);
    EXPECT_EQ(price->text, row.price);
    EXPECT_EQ(shownDisplays(), only(row.index));
}

INSTANTIATE_TEST_SUITE_P(
    Bikes, GarageBikeTable,
    ::testing::Values(BikeRow{0, "MODEL : Ridir-a ", "Top speed : 120 kmh", "PRice  :  FREE "},
                      BikeRow{1, "MODEL : Voruz-E", "Top speed : 130 kmh", "3000 "},
                      BikeRow{2, "MODEL : Vazaro Redur-e ", "Top speed : 130 kmh", "4500 "},
                      BikeRow{3, "MODEL : Dedu-Z", "Top speed : 140 kmh", "5000 "},
                      BikeRow{4, "MODEL : Tomko Cheetah", "Top speed : 160 kmh", "5500 "},
                      BikeRow{5, "MODEL : Kolt Varan", "Top speed : 180 kmh", "6500 "}));

TEST_F(Garage, BrowsingWrapsAroundBothWays) {
    BIKESelection::BIKEIndex = 5;
    click("NextArrow");
    EXPECT_EQ(BIKESelection::BIKEIndex, 0);
    EXPECT_EQ(shownDisplays(), only(0));
    click("BackArrow");
    EXPECT_EQ(BIKESelection::BIKEIndex, 5);
    EXPECT_EQ(shownDisplays(), only(5));
    click("BackArrow");
    EXPECT_EQ(BIKESelection::BIKEIndex, 4);
}

TEST_F(Garage, BrowsingSwapsBuyAndPlayByOwnership) {
    // The purchase key carries the bike's index unchanged, unlike the stat keys, which count from
    // one.
    store.setInt("isBIKE3Purchased", 1);
    BIKESelection::BIKEIndex = 1;
    click("NextArrow");  // bike 2, locked
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_FALSE(upgrade->activeSelf());
    click("NextArrow");  // bike 3, owned
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_TRUE(upgrade->activeSelf());
}

TEST_F(Garage, BuyingBikeTwoTakesExactlyItsPrice) {
    BIKESelection::BIKEIndex = 2;
    // One coin short of 4500, so the dialog opens and the popup stays shut.
    setCoins(4499);
    click("BuyBike");
    EXPECT_TRUE(insufficient->activeSelf());
    EXPECT_FALSE(popup->activeSelf());

    // Closed by hand, so that the check after the next click tells whether that click opened it
    // again.
    insufficient->setActive(false);
    // The exact price is enough, and the purchase then leaves 0 coins.
    setCoins(4500);
    click("BuyBike");
    EXPECT_FALSE(insufficient->activeSelf());
    ASSERT_TRUE(popup->activeSelf());
    // The price reaches the popup through this class-wide value, and its label shows the same
    // number after a leading space.
    EXPECT_EQ(buyPopUP::BIKECost, 4500);
    EXPECT_EQ(cost->text, " 4500");

    // Yes does the whole purchase: it stores the ownership, takes the coins, refreshes the wallet
    // and replaces the popup with the acknowledgement.
    clickPopup(*popupHandler, "Yes");
    EXPECT_EQ(store.getInt("isBIKE2Purchased", 0), 1);
    EXPECT_EQ(store.getInt("TotalCoins", -1), 0);
    EXPECT_EQ(wallet->lastShownText, "0");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(ack->activeSelf());

    // After OK the garage offers play instead of buy, with no browsing in between.
    clickPopup(*ackHandler, "OK");
    EXPECT_FALSE(ack->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(play->activeSelf());
}

TEST_F(Garage, NoClosesThePopupAndOtherNamesDoNothing) {
    BIKESelection::BIKEIndex = 4;
    setCoins(9000);
    click("BuyBike");
    ASSERT_TRUE(popup->activeSelf());
    // Taken with the popup already open, so it covers what the two answers do and not what opening
    // it did.
    const auto before = snapshot(store);
    clickPopup(*popupHandler, "Maybe");
    EXPECT_TRUE(popup->activeSelf());
    clickPopup(*popupHandler, "No");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(ack->activeSelf());
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(Garage, BuyOnTheFreeBikeDoesNothing) {
    BIKESelection::BIKEIndex = 0;
    // Far more than any bike costs, so a lack of coins cannot be why nothing opens.
    setCoins(100000);
    const auto before = snapshot(store);
    click("BuyBike");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(insufficient->activeSelf());
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(Garage, ASpeedUpgradeShowsTheNewSpeedPriceOnly) {
    setCoins(1000);
    sel->configUpgradePanel();
    EXPECT_EQ(up1->text, "1000");
    EXPECT_EQ(up2->text, "1000");
    EXPECT_EQ(up3->text, "1000");
    // The free bike's first speed value is 0.3. One upgrade raises it to 0.4 and the price of the
    // next speed upgrade from 1000 to 2000, while the other two prices stay.
    EXPECT_FLOAT_EQ(panels[0]->green->transform().localScale().x, 0.3f);

    click("UpdateSpeed");
    EXPECT_FALSE(insufficient->activeSelf());
    EXPECT_EQ(up1->text, "2000");
    EXPECT_EQ(up2->text, "1000");
    EXPECT_EQ(up3->text, "1000");
    EXPECT_FLOAT_EQ(panels[0]->green->transform().localScale().x, 0.4f);
    EXPECT_EQ(store.getInt("TotalCoins", -1), 0);

    // Out of coins: the dialog, and nothing changes.
    const auto before = snapshot(store);
    // The first upgrade used up the 1000 coins, so this one, also priced at 1000, cannot be paid.
    click("UpdateWheel");
    EXPECT_TRUE(insufficient->activeSelf());
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(Garage, EachUpgradeButtonRefreshesItsOwnPanel) {
    setCoins(3000);
    sel->configUpgradePanel();
    // The wheel button upgrades the brake stat, shown on panels[1] and priced in the second label.
    click("UpdateWheel");
    click("UpdateHandling");
    EXPECT_FLOAT_EQ(panels[1]->green->transform().localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(panels[2]->green->transform().localScale().x, 0.3f);
    // 0.3 is where the speed bar starts, so it has not moved. That the other two were upgraded
    // shows in their prices, now 2000.
    EXPECT_FLOAT_EQ(panels[0]->green->transform().localScale().x, 0.3f);  // speed untouched
    EXPECT_EQ(up1->text, "1000");
    EXPECT_EQ(up2->text, "2000");
    EXPECT_EQ(up3->text, "2000");
}

// Opening the garage sets the buttons as browsing does, whatever the screen showed before.
struct OpeningCase {
    const char* name;
    int bike;
    bool owned;
    // GoogleTest finds this by argument lookup and prints the case's name in messages instead of
    // its raw bytes.
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }
};

class GarageOpening : public Garage, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(GarageOpening, ShowsRideAndUpgradesExactlyForAnOwnedBike) {
    const OpeningCase& c = GetParam();
    // Bike 0 is free and counts as owned without a stored key, so nothing is written for it.
    if (c.owned && c.bike != 0) store.setInt(keys::bikePurchasedKey(c.bike), 1);
    // Each case runs from both starting states, so a button that merely kept its earlier state
    // fails in one of them.
    for (bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "buttons shown before" : "buttons hidden before");
        screen->setActive(false);
        BIKESelection::BIKEIndex = c.bike;
        for (auto* b : {buy, play, upgrade})
            b->setActive(shownBefore);
        // Activating the screen is what sets the buttons. The index and the old button states are
        // put in place while it is off, so they are there when it opens.
        screen->setActive(true);
        EXPECT_EQ(upgrade->activeSelf(), c.owned);
        EXPECT_EQ(play->activeSelf(), c.owned);
        EXPECT_EQ(buy->activeSelf(), !c.owned);
        // Browsing away and back keeps the same buttons.
        click("NextArrow");
        click("BackArrow");
        EXPECT_EQ(upgrade->activeSelf(), c.owned);
        EXPECT_EQ(buy->activeSelf(), !c.owned);
    }
}

// Bike 1 is here as the first one that has to be bought, next to the free bike. The last argument
// names each test after its case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Bikes, GarageOpening,
                         ::testing::Values(OpeningCase{"FreeBike", 0, true},
                                           OpeningCase{"LockedBike", 3, false},
                                           OpeningCase{"BoughtBike", 4, true},
                                           OpeningCase{"LockedFirstBike", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Garage, AnUpgradeOfALockedBikeTakesNoCoins) {
    BIKESelection::BIKEIndex = 1;  // "isBIKE1Purchased" absent
    // Enough for all three upgrades at 1000 each, so just the lock can stop them. The insufficient
    // dialog must stay shut as well.
    setCoins(8000);
    // Run before the snapshot, so that anything the panels store while being set up is not taken
    // for an effect of the clicks.
    sel->configUpgradePanel();
    const auto before = snapshot(store);
    for (const char* button : {"UpdateSpeed", "UpdateWheel", "UpdateHandling"})
        click(button);
    EXPECT_EQ(store.getInt("TotalCoins", -1), 8000);
    EXPECT_EQ(snapshot(store), before) << "no stat and no price changed";
    EXPECT_FALSE(insufficient->activeSelf());

    // Bought, the same bike takes its upgrade.
    store.setInt(keys::bikePurchasedKey(1), 1);
    click("UpdateSpeed");
    EXPECT_LT(store.getInt("TotalCoins", -1), 8000);
}

TEST_F(Garage, BackAndNextLeaveTheGarage) {
    mainMenu->setActive(false);
    modes->setActive(false);
    click("Back");
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(showcase->activeSelf());

    // Back hid both the screen and the showcase, so both are shown again before trying the other
    // way out.
    screen->setActive(true);
    showcase->setActive(true);
    click("Next");
    EXPECT_TRUE(modes->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(showcase->activeSelf());
}

TEST_F(Garage, OtherButtonNamesDoNothing) {
    const auto before = snapshot(store);
    // Names have to match completely and in case: a part such as "Update" or a different case such
    // as "BACK" chooses nothing.
    for (const char* n : {"nextarrow", "Buy", "Update", "", "BACK"})
        click(n);
    EXPECT_EQ(BIKESelection::BIKEIndex, 0);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(popup->activeSelf() || insufficient->activeSelf());
    EXPECT_EQ(snapshot(store), before);
}

TEST_F(Garage, TheControlDialFollowsHeadsetMode) {
    controlDial->setActive(false);
    vrControlDial->setActive(false);
    // Headset mode is the value 1 alone; 2 gives the ordinary dial.
    store.setInt("VR", 2);
    sel->EnableControlDial();
    EXPECT_TRUE(controlDial->activeSelf());
    EXPECT_FALSE(vrControlDial->activeSelf());
    // Turned off by hand, so the next check asks which dial the call switches on and not whether
    // it hides the other.
    controlDial->setActive(false);
    store.setInt("VR", 1);
    sel->EnableControlDial();
    EXPECT_TRUE(vrControlDial->activeSelf());
    EXPECT_FALSE(controlDial->activeSelf());
}

TEST_F(Garage, TheBackKeyReturnsToTheMenuOnRelease) {
    mainMenu->setActive(false);
    key("Escape", true);
    EXPECT_TRUE(screen->activeSelf());
    key("Escape", false);
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(Garage, ABackKeyHeldFromTheModeSelectionDoesNotLeaveTheGarage) {
    // The mode selection returns to the garage while the key is held; letting go of it then
    // must not carry on to the main menu.
    screen->setActive(false);
    mainMenu->setActive(false);
    // The key goes down while the garage is off, so the press does not belong to it.
    key("Escape", true);
    screen->setActive(true);
    key("Escape", true);
    // Letting go of that earlier press leaves the garage open. A press that begins and ends here,
    // as in the tap below, does leave it.
    key("Escape", false);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(mainMenu->activeSelf());
    release("Escape");
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(Garage, DeveloperKeysNeedTheDeveloperSwitch) {
    setCoins(5);
    store.setInt("isBIKE1Purchased", 1);
    // Without the switch neither key may change anything: P would add coins and Q would clear the
    // store.
    release("P");
    release("Q");
    EXPECT_EQ(store.getInt("TotalCoins", -1), 5);
    EXPECT_EQ(store.getInt("isBIKE1Purchased", 0), 1);

    BIKESelection::devKeysEnabled = true;
    release("P");
    EXPECT_EQ(store.getInt("TotalCoins", -1), 5 + 999999);
    release("Q");
    // Q empties the whole store, purchases included, and the wallet shows 0 straight away.
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(wallet->lastShownText, "0");
}

// ------------------------------------------------------------------ the showcase drive-in

class Showcase : public progresstest::StoreTest {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;
    // The points make whole distances: First to Park is 15 units along x, and Park to Last is 3
    // across and 4 back, which is 5 units. The bike starts on First with a spinner on each wheel.
    Showcase() {
        host.beginBuild();
        first = &point("First", {-16, 0, 1});
        park = &point("Park", {-1, 0, 1});
        last = &point("Last", {2, 0, -3});
        bike = &host.createObject("ShowBike");
        bike->transform().setPosition(first->transform().position());
        front = &host.createObject("FrontWheel", bike).addComponent<WheleRotation>();
        rear = &host.createObject("RearWheel", bike).addComponent<WheleRotation>();
        move = &bike->addComponent<BikeMove>();
        move->FirstPosition = first;
        move->parkposition = park;
        move->LastParkPostion = last;
        move->WheelFront = &front->gameObject();
        move->WheelBack = &rear->gameObject();
        host.endBuild();
    }
    eng::GameObject& point(const char* n, glm::vec3 at) {
        auto& o = host.createObject(n);
        o.transform().setPosition(at);
        return o;
    }
    void frames(int n) { eng::test::runFrames(host, n, kFrame); }
    glm::vec3 at() const { return bike->transform().position(); }

    eng::FrameHost host;
    eng::GameObject *first, *park, *last, *bike;
    WheleRotation *front, *rear;
    BikeMove* move;
};

TEST_F(Showcase, TheBikeDrivesToItsParkThenOnAndItsWheelsStop) {
    // This frame already counts toward the drive: at 30/64 = 0.46875 units a frame, 32 frames
    // cover exactly 15 units.
    frames(1);
    EXPECT_EQ(move->Movespeed, 30.0f);
    EXPECT_EQ(move->TargetPosition.get(), park);
    EXPECT_EQ(front->Roatespeed, 400.0f);
    // 15 units at 30 a second: on the park point after half a second (32 frames).
    frames(31);
    EXPECT_LT(glm::distance(at(), park->transform().position()), 1e-4f);
    EXPECT_GT(glm::dot(bike->transform().forward(), glm::vec3(1, 0, 0)), 0.999f);
    frames(1);  // standing on it: on toward the last point, wheels slow
    // Reaching the park point and choosing the next target happen in separate frames, so the
    // change is checked one frame after arrival.
    EXPECT_EQ(move->TargetPosition.get(), last);
    EXPECT_EQ(front->Roatespeed, 60.0f);
    EXPECT_EQ(rear->Roatespeed, 60.0f);
    frames(1);  // now it faces the last point
    const glm::vec3 toLast =
        glm::normalize(last->transform().position() - park->transform().position());
    EXPECT_GT(glm::dot(bike->transform().forward(), toLast), 0.999f);
    // 5 units away: within 2 of it after 3 units, 0.1 s.
    frames(5);
    // Three units take 6.4 frames, so just before that the wheels must still turn slowly; a few
    // frames later they stand.
    EXPECT_EQ(front->Roatespeed, 60.0f);
    frames(2);
    EXPECT_LE(glm::distance(at(), last->transform().position()), 2.0f + 1e-4f);
    frames(1);
    EXPECT_EQ(front->Roatespeed, 0.0f);
    EXPECT_EQ(rear->Roatespeed, 0.0f);
    // The last 2 units need about five frames, so the bike then stands on its target for a while.
    frames(20);
    EXPECT_LT(glm::distance(at(), last->transform().position()), 1e-4f);
    const glm::vec3 heading = bike->transform().forward();
    // On the target the direction to it has no length and normalizing it would give NaN, so the
    // bike has to keep its last heading.
    EXPECT_FALSE(glm::any(glm::isnan(heading)));
    EXPECT_GT(glm::dot(heading, toLast), 0.999f);
}

TEST_F(Showcase, HidingTheBikeSendsItBackForTheNextDriveIn) {
    // Park is reached after 32 frames and the last point about 11 later, so the drive is over when
    // the bike is hidden.
    frames(60);
    // The reset happens in this call: the next lines check it with no frame in between.
    bike->setActive(false);
    EXPECT_EQ(at(), first->transform().position());
    EXPECT_EQ(move->TargetPosition.get(), park);
    EXPECT_FALSE(move->ReadytoMove);
    // The reset sets 600, not the 400 seen after the spinners' first frame.
    EXPECT_EQ(front->Roatespeed, 600.0f);
    EXPECT_EQ(rear->Roatespeed, 600.0f);
    // A hidden bike must not creep forward while frames go by.
    frames(5);
    EXPECT_EQ(at(), first->transform().position());
    bike->setActive(true);
    EXPECT_TRUE(move->ReadytoMove);
    frames(4);
    // Four frames make 1.875 units, enough to show that the new drive has begun.
    EXPECT_GT(at().x, first->transform().position().x + 1.0f);
}

TEST_F(Showcase, WheelsTurnAboutTheirOwnXAxis) {
    frames(1);  // the spinners' first frame sets 400 and turns them
    const glm::quat before = front->transform().localRotation();
    frames(8);  // 1/8 s at 400 degrees a second
    // The turn since the first frame alone: 8/64 s at 400 degrees a second is 50 degrees.
    const glm::quat turned = front->transform().localRotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 50.0f, 0.01f);
    const glm::vec3 axis = glm::axis(turned);
    // Taking the absolute value accepts a turn in either direction about x.
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game
