// The boot: consent first (our own dialog on a first launch, skipped after a stored outcome,
// never a hang on a failing or silent consent service), then the hand-over to the ad manager and
// the loading bar, which loads the menu scene in the background.
#include "BootTestSupport.h"

#include "engine/services/DialogConsentService.h"

#include <optional>

using namespace game;
using namespace game::boottest;

namespace {

// The answer given here is a refusal, yet the state becomes kObtained and 1 is stored: the outcome
// records that the question was settled, not which way. A later launch then finds 1 and skips the
// consent step.
TEST(BootConsent, AFirstLaunchAsksInOurOwnDialogAndStoresTheAnswer) {
    BootHost b(/*local=*/true);
    auto* dialog = b.services->dialogConsent();
    ASSERT_NE(dialog, nullptr);
    b.boot();
    b.frames(1);
    EXPECT_TRUE(b.shown("Consent")) << "no stored outcome: the consent step runs";
    ASSERT_TRUE(b.runUntil([&] { return dialog->pendingQuestion().has_value(); }, 2.0));
    // A further second with the question left open shows that the boot is held by the unanswered
    // dialog and not merely by the dialog being slow to appear.
    b.run(1.0);
    EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kRequired);
    EXPECT_FALSE(b.handedOver()) << "the boot waits for the player's answer";
    EXPECT_FALSE(b.shown("AdsManager"));
    EXPECT_FALSE(b.shown("Splash"));

    ASSERT_TRUE(dialog->answer(false));
    ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 1.0));
    EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kObtained);
    EXPECT_EQ(b.storedConsent(), 1);
    // The objects are looked at one frame after the hand-over is seen, because handedOver() can be
    // true before the ad manager and the splash are shown.
    b.frames(1);
    EXPECT_TRUE(b.shown("AdsManager"));
    EXPECT_TRUE(b.shown("Splash"));
    EXPECT_TRUE(AdsManagerAdmob::Instance) << "the shown ad manager woke up";
}

// The store is filled before boot(), so the outcome is already there when the consent check runs.
// The hand-over shows in the first frame, and the objects it turns on are checked after a second
// one.
TEST(BootConsent, AStoredOneOrFourSkipsTheConsentStep) {
    for (int stored : {1, 4}) {
        BootHost b;
        b.store.setInt(keys::kConsent, stored);
        b.boot();
        b.frames(1);
        EXPECT_TRUE(b.handedOver()) << stored << ": the hand-over starts in the first frame";
        EXPECT_FALSE(b.object("Consent")->activeSelf()) << stored;
        EXPECT_EQ(b.consent().formsShown, 0) << stored;
        b.frames(1);
        EXPECT_TRUE(b.shown("AdsManager")) << stored;
        EXPECT_TRUE(b.shown("Splash")) << stored;
    }
}

TEST(BootConsent, OtherStoredValuesAskAgain) {
    // 3 belongs here because it is what a form that failed to show leaves behind, so such a player
    // is asked again on the next launch. 0, 2 and 7 are treated as no outcome too.
    for (int stored : {0, 2, 3, 7}) {
        BootHost b;
        b.store.setInt(keys::kConsent, stored);
        // Half a second of delay keeps the service from answering within the one frame run below;
        // otherwise a quick answer could hand over and hide that the step was entered.
        b.consent().delay = 0.5;
        b.boot();
        b.frames(1);
        EXPECT_TRUE(b.shown("Consent")) << stored;
        EXPECT_FALSE(b.handedOver()) << stored;
    }
}

TEST(BootConsent, ObtainingConsentStoresOneAndHandsOverOnce) {
    for (double delay : {0.0, 0.1}) {
        BootHost b;
        b.consent().delay = delay;  // the scripted form obtains consent when shown
        b.boot();
        ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 2.0)) << delay;
        EXPECT_EQ(b.storedConsent(), 1) << delay;
        EXPECT_EQ(b.consent().formsShown, 1) << delay;
        // Another second after the hand-over gives a repeated request time to show up as a second
        // form.
        b.run(1.0);
        EXPECT_EQ(b.consent().formsShown, 1) << delay;
    }
}

// Each way the consent service can fail ends the step without a decision: the boot goes on and
// stores nothing, except that a form that failed to show is stored as 3.
TEST(BootConsent, AnyConsentErrorGoesOnWithoutADecision) {
    struct Case {
        const char* what;
        void (*arrange)(eng::ScriptedConsentService&);
        // What storedConsent() must read afterwards; -1 means nothing was stored.
        int stored;
    };
    const Case cases[] = {
        {"info update fails", [](eng::ScriptedConsentService& c) { c.infoError = "offline"; }, -1},
        {"no form", [](eng::ScriptedConsentService& c) { c.available = false; }, -1},
        {"form fails to load", [](eng::ScriptedConsentService& c) { c.loadError = "bad"; }, -1},
        {"form fails to show", [](eng::ScriptedConsentService& c) { c.showError = "busy"; }, 3},
    };
    for (const auto& c : cases) {
        // Each failure is tried both without a delay and a quarter of a second late, since the
        // step has to end the same way in either order of events.
        for (double delay : {0.0, 0.25}) {
            BootHost b;
            c.arrange(b.consent());  // the service keeps saying "required"
            b.consent().delay = delay;
            b.boot();
            ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 3.0)) << c.what << " " << delay;
            EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kNoDecision) << c.what;
            EXPECT_EQ(b.storedConsent(), c.stored) << c.what << " " << delay;
            // Five seconds cover the loading bar's four-second fill and the scene load after it.
            b.run(5.0);
            EXPECT_TRUE(b.inMenu()) << c.what << ": the boot went on to the menu";
        }
    }
}

TEST(BootConsent, NotRequiredWithoutAFormHandsOverAndNeverStoresThree) {
    for (double delay : {0.0, 0.25}) {
        BootHost b;
        b.consent().statusNow = eng::ConsentStatus::NotRequired;
        b.consent().available = false;
        b.consent().delay = delay;
        b.boot();
        ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 2.0)) << delay;
        const int stored = b.storedConsent();
        // Two outcomes are accepted, 4 or nothing stored. 3 is ruled out because it would make the
        // next launch ask again, although the state in memory may be 3, as the next check allows.
        EXPECT_TRUE(stored == 4 || stored == -1) << delay << ": stored " << stored;
        EXPECT_TRUE(GDPRScript::CONSENT_STATE == 3 || GDPRScript::CONSENT_STATE == 4);
    }
}

TEST(BootConsent, AConsentServiceThatNeverAnswersDoesNotHoldTheBoot) {
    BootHost b;
    b.consent().delay = 1e9;
    b.boot();
    // Stops a second short of the timeout to prove the wait is real; the two-second window after
    // it then reaches a second past the timeout, so the hand-over has to come from the timeout
    // itself.
    b.run(GDPRScript::kServiceTimeout - 1.0);
    EXPECT_FALSE(b.handedOver()) << "it is waited for a while";
    ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 2.0));
    EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kNoDecision);
    EXPECT_EQ(b.storedConsent(), -1);
    b.run(5.0);
    EXPECT_TRUE(b.inMenu());
}

TEST(BootConsent, WithoutAnyServicesTheBootGoesOn) {
    BootHost b;
    // Taken away after BootHost is built but before boot(), so the boot's scripts find no services
    // from their start.
    eng::Services::install(nullptr);
    b.boot();
    ASSERT_TRUE(b.runUntil([&] { return b.handedOver(); }, 1.0));
    EXPECT_EQ(b.storedConsent(), -1);
    b.run(5.0);
    EXPECT_TRUE(b.inMenu());
}

// ---------------------------------------------------------------- the loading bar

TEST(BootLoadingBar, LabelReadsAsThePercentageTruncatedToTwoDigitsAtLeast) {
    // Truncation keeps "100%" for a full bar: 0.999 gives 99.9 and reads "99%", where rounding
    // would show 100% too early. Values under a tenth are padded, so 0.0799 reads "07%".
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00%"},  {0.004f, "00%"}, {0.07f, "07%"}, {0.0799f, "07%"}, {0.5f, "50%"},
        {0.99f, "99%"}, {0.999f, "99%"}, {1.0f, "100%"}, {0.1f, "10%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LoadingSplash::percentText(value), text) << value;
}

TEST(BootLoadingBar, FillsInFourSecondsAndStartsTheLoadAtNinetyNine) {
    BootHost b;
    b.store.setInt(keys::kConsent, 4);
    b.menuSteps = 100;    // a long load, so the bar is seen full
    b.ads().delay = 1e9;  // the app-open step stays open: the bar is not hidden
    b.boot();
    b.frames(1);  // hand-over at the end of this frame
    b.frames(1);  // the splash's first frame
    EXPECT_EQ(b.percent(), "00%");
    std::string before;
    int frames = 1;
    // `before` keeps the label of the frame before the load starts. After 253 frames the bar is at
    // 253/256 = 0.988, "98%"; after 254 it is at 0.992, "99%". The cap of 400 ends the loop if the
    // load never starts.
    while (!b.splash()->once && frames < 400) {
        before = b.percent();
        b.frames(1);
        ++frames;
    }
    EXPECT_EQ(b.percent(), "99%") << "the load starts when the label reaches 99%";
    EXPECT_EQ(before, "98%");
    EXPECT_EQ(frames, 254) << "0.99 of a bar growing by 1/256 a frame";
    ASSERT_NE(b.splash()->pendingLoad(), nullptr);
    EXPECT_EQ(b.splash()->pendingLoad()->sceneName(), "MainMenu");
    // Three more frames make 257 steps of 1/256, one more than a full bar needs, so the value
    // would pass 1 if it were not held there.
    b.frames(3);
    EXPECT_EQ(b.percent(), "100%");
    EXPECT_FLOAT_EQ(b.splash()->slider->value(), 1.0f) << "the bar stops at its maximum";
    EXPECT_FALSE(b.inMenu());
    ASSERT_TRUE(b.runUntil([&] { return b.inMenu(); }, 3.0));
}

TEST(BootLoadingBar, ALoadFasterThanTheAppOpenStepSwitchesAsSoonAsItIsDone) {
    BootHost b;
    b.store.setInt(keys::kConsent, 1);
    b.menuSteps = 1;
    b.ads().delay = 30;  // the app-open ad arrives long after the load
    b.boot();
    // A four-second fill reaches 0.99 at about 3.96 seconds, so 3.9 is just before the load
    // starts, and the 0.2 seconds after it leave room only for a one-step load.
    b.run(3.9);
    EXPECT_FALSE(b.inMenu());
    ASSERT_TRUE(b.runUntil([&] { return b.inMenu(); }, 0.2));
    ASSERT_TRUE(AdsManagerAdmob::Instance) << "the ad manager lives on in the menu";
    // Still false in the menu, which shows that the switch did not wait for the app-open step.
    EXPECT_FALSE(AdsManagerAdmob::Instance->OpenAppShownInSession);
}

TEST(BootLoadingBar, OnceTheAppOpenStepIsOverTheBarHidesWhileTheLoadRuns) {
    BootHost b;
    b.store.setInt(keys::kConsent, 1);
    b.menuSteps = 60;  // about a second
    b.boot();
    // By four seconds the load has only just begun, so most of its 60 steps remain while the ad
    // closes and the bar hides in the next four frames.
    b.run(4.0);
    ASSERT_TRUE(AdsManagerAdmob::Instance);
    b.services->scripted().ads->closeShownAd();  // the app-open ad on screen closes
    b.frames(1);
    ASSERT_TRUE(AdsManagerAdmob::Instance->OpenAppShownInSession);
    b.frames(3);
    EXPECT_FALSE(b.inMenu());
    EXPECT_FALSE(b.shown("Splash")) << "the bar is hidden while the menu still loads";
    ASSERT_TRUE(b.runUntil([&] { return b.inMenu(); }, 2.0));
}

TEST(BootLoadingBar, NoAdThatAnswersNeverHoldsTheBoot) {
    struct Case {
        const char* what;
        void (*arrange)(eng::Services&);
    };
    const Case cases[] = {
        {"ads never initialise", [](eng::Services& s) { s.scripted().ads->initAnswers = false; }},
        {"ads never fill",
         [](eng::Services& s) {
             s.scripted().ads->answer = eng::ScriptedAdNetwork::Answer::Never;
         }},
        {"update check never answers",
         [](eng::Services& s) {
             s.scripted().update->answer = eng::ScriptedUpdateService::Answer::Never;
         }},
        {"offline", [](eng::Services& s) { s.scripted().reachability->isOnline = false; }},
    };
    for (const auto& c : cases) {
        BootHost b;
        // A stored 4 skips the consent step, so any delay measured comes from the service under
        // test.
        b.store.setInt(keys::kConsent, 4);
        c.arrange(*b.services);
        b.boot();
        // Only half a second more than the bar's own fill, so a wait on the silent service that
        // lasted longer would fail the case.
        EXPECT_TRUE(b.runUntil([&] { return b.inMenu(); }, 4.5)) << c.what;
    }
}

TEST(BootLoadingBar, ASceneSettingNamingNoSceneFallsBackToTheNextInTheBuildList) {
    eng::test::LogCapture log("boot");
    BootHost b;
    b.store.setInt(keys::kConsent, 4);
    b.boot();
    // Set after boot(), which is early enough because the name is not needed until the load starts
    // at 99%.
    b.splash()->loadscene = "noSuchScene";
    ASSERT_TRUE(b.runUntil([&] { return b.inMenu(); }, 5.0));
    // The menu is reached all the same, but the wrong name must leave a line in the log and not
    // pass silently.
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
