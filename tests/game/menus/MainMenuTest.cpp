// The main menu's buttons by name, the sound toggle with its captions, the developer page and
// the back key.
#include "MenuTestSupport.h"

#include "engine/services/WebAddress.h"

using namespace game;
using namespace game::menutest;

namespace {

TEST(MainMenu, PlayOpensTheGarageOnceTheInterstitialIsOver) {
    MenuHost m;
    m.build();
    m.clickMenu("Play");
    m.frames(2);
    EXPECT_TRUE(m.menu->gameObject().activeSelf()) << "the interstitial is on screen first";
    EXPECT_FALSE(m.garage->activeSelf());
    // Nothing but closing the ad changes between the two sets of checks, so it is the closing that
    // opens the garage and not the passing of frames.
    ASSERT_TRUE(m.ads().closeShownAd());
    m.frames(1);
    EXPECT_TRUE(m.garage->activeSelf());
    EXPECT_FALSE(m.menu->gameObject().activeSelf());
    EXPECT_TRUE(m.shop->activeSelf());
    EXPECT_TRUE(m.garage->getComponent<eng::AudioSource>()->isPlaying())
        << "the garage's sound plays as it opens";
}

TEST(MainMenu, PlayAlwaysReachesTheGarageWhenNoInterstitialCanBeShown) {
    struct Case {
        const char* what;
        bool adManager;
        void (*arrange)(MenuHost&);
    };
    // Each case prevents the ad in a different way: no connection, no ad to fill the request, a
    // session limit of 0, or no manager at all. The capped case goes through
    // AdsManagerAdmob::Instance, so it needs the scene built with the manager.
    const Case cases[] = {
        {"offline", true,
         [](MenuHost& m) { m.services->scripted().reachability->isOnline = false; }},
        {"no fill", true,
         [](MenuHost& m) { m.ads().answer = eng::ScriptedAdNetwork::Answer::NoFill; }},
        {"capped", true, [](MenuHost&) { AdsManagerAdmob::Instance->InterstitialPerSession = 0; }},
        {"no ad manager", false, [](MenuHost&) {}},
    };
    for (const auto& c : cases) {
        // A new host for each case keeps one arrangement from affecting the next. It is arranged
        // after build(), because the objects it changes exist only then.
        MenuHost m;
        m.build(c.adManager);
        c.arrange(m);
        m.clickMenu("Play");
        m.frames(2);
        EXPECT_TRUE(m.garage->activeSelf()) << c.what;
        EXPECT_FALSE(m.menu->gameObject().activeSelf()) << c.what;
    }
}

TEST(MainMenu, StoreOpensTheShopAndOtherNamesDoNothing) {
    MenuHost m;
    m.build();
    // These names come before "Store", since that press leaves the menu and would make the checks
    // that the menu is still showing meaningless.
    for (const char* name : {"RateUs", "Other"}) {
        m.clickMenu(name);
        m.frames(1);
        EXPECT_TRUE(m.menu->gameObject().activeSelf()) << name;
        EXPECT_FALSE(m.shop->activeSelf()) << name;
        EXPECT_FALSE(m.garage->activeSelf()) << name;
        EXPECT_TRUE(m.opened.empty()) << name;
    }
    m.clickMenu("Store");
    EXPECT_TRUE(m.shop->activeSelf());
    EXPECT_FALSE(m.menu->gameObject().activeSelf());
}

TEST(MainMenu, SoundTogglesFromAFreshStore) {
    MenuHost m;
    m.build();
    EXPECT_FLOAT_EQ(m.audio->masterVolume(), 1.0f);
    m.clickMenu("sound");
    EXPECT_FLOAT_EQ(m.audio->masterVolume(), 0.0f);
    EXPECT_EQ(m.storedInt(keys::kSound), 0);
    // The caption names what the next press will do, not the present state: it reads "Sound On"
    // while the game is silent.
    EXPECT_EQ(m.soundLabel->text, "Sound On");
    m.clickMenu("sound");
    EXPECT_FLOAT_EQ(m.audio->masterVolume(), 1.0f);
    EXPECT_EQ(m.storedInt(keys::kSound), 1);
    EXPECT_EQ(m.soundLabel->text, "Sound Off");
}

TEST(MainMenu, AStoredSilenceIsNotAppliedAtStartAndTheFirstPressTurnsSoundOn) {
    MenuHost m;
    m.store.setInt(keys::kSound, 0);
    m.build();
    EXPECT_FLOAT_EQ(m.audio->masterVolume(), 1.0f) << "the stored value is read only by the button";
    // The button flips the stored value, not the volume being heard. The stored 0 becomes 1, so
    // the first press leaves the volume at 1 and merely brings the store into line with it.
    m.clickMenu("sound");
    EXPECT_FLOAT_EQ(m.audio->masterVolume(), 1.0f);
    EXPECT_EQ(m.storedInt(keys::kSound), 1);
    EXPECT_EQ(m.soundLabel->text, "Sound Off");
}

TEST(MainMenu, MoreOpensTheConfiguredDeveloperPage) {
    MenuHost m;
    m.build();
    // Changed after the menu is built, so the button has to look the address up when it is
    // pressed.
    m.services->config.developerPage = "https://example.org/our-games";
    m.clickMenu("more");
    EXPECT_EQ(m.opened, std::vector<std::string>{"https://example.org/our-games"});
    EXPECT_TRUE(eng::isWebAddress(eng::ServiceConfig::defaults().developerPage))
        << "the page the game ships with is a web address";
}

TEST(MainMenu, MoreRefusesAnAddressThatIsNotHttpOrHttps) {
    for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                                "market://details?id=1", ""}) {
        // Created inside the loop and before the menu, so the count covers one address only. The
        // single line expected also means that building the menu logs nothing.
        eng::test::LogCapture log;
        MenuHost m;
        m.build();
        m.services->config.developerPage = address;
        m.clickMenu("more");
        EXPECT_TRUE(m.opened.empty()) << address;
        EXPECT_EQ(log.lines().size(), 1u) << address;
    }
}

TEST(MainMenu, ReleasingTheBackKeyQuits) {
    MenuHost m;
    m.build();
    m.key(eng::Key::Escape, true);
    EXPECT_EQ(m.quits, 0) << "the release quits, not the press";
    m.key(eng::Key::Escape, false);
    EXPECT_EQ(m.quits, 1);
}

TEST(MainMenu, ABackKeyPressedOnAnotherScreenDoesNotQuitWhenReleasedHere) {
    MenuHost m;
    m.build();
    m.menu->gameObject().setActive(false);
    m.key(eng::Key::Escape, true);
    // The menu was inactive during the press, so it must not treat the release that follows as its
    // own. Quitting takes both a press and a release while the menu is showing, which the second
    // pair below provides.
    m.menu->gameObject().setActive(true);  // the garage's back key brought the player here
    m.key(eng::Key::Escape, false);
    EXPECT_EQ(m.quits, 0);
    m.key(eng::Key::Escape, true);
    m.key(eng::Key::Escape, false);
    EXPECT_EQ(m.quits, 1);
}

}  // namespace
