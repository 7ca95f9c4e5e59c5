/*
 * Checks which audio source a sound cue lands on, how braking fades the volume, and when the
 * looping and background sounds play. Each test calls build() first, which creates the controller,
 * reports a scene load and runs one frame, then works on the three one-shot sources directly. The
 * running volume _tempVol is static and outlives a controller, so the fixture sets it to 1 before
 * and after each test.
 */
#include "game/audio/SoundController.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::test {
namespace {

// A sound controller from SoundController::create in a scene of a chosen build index.
class Sounds : public ::testing::Test {
  protected:
    // Call once per test, because sources is appended to and not cleared. The controller must
    // exist before sceneLoaded(), whose index decides whether the background sounds are on.
    void build(int sceneIndex = 2) {
        SoundController::_tempVol = 1.0f;
        host.beginBuild();
        sound = &SoundController::create(host);
        host.endBuild();
        host.sceneLoaded(sceneIndex == 0 ? "boot" : "highWayGameplay", sceneIndex);
        host.runFrame(1.0 / 64.0);
        for (auto& s : sound->audioSources)
            sources.push_back(s.get());
    }
    void TearDown() override { SoundController::_tempVol = 1.0f; }
    // Makes a one-shot source busy or idle with a looping main clip.
    void busy(int i, bool on) {
        auto* s = sources[static_cast<std::size_t>(i)];
        if (on) {
            // The clip loops so that the source stays busy until it is stopped.
            s->setClip(SoundController::presetClip("motor"));
            s->setLoop(true);
            s->play();
        } else {
            s->stop();
        }
    }
    eng::FrameHost host;
    SoundController* sound = nullptr;
    std::vector<eng::AudioSource*> sources;
};

TEST_F(Sounds, TheCueGoesToTheSourceThatTheRulePicks) {
    build();
    struct Case {
        bool first, second;
        int expected;
    };
    // The second source gets the cue whenever the first is busy, even if it is busy itself. With
    // the first idle, a busy second sends the cue to the third, and the first gets it when both
    // are idle.
    const Case cases[] = {{true, false, 1}, {true, true, 1}, {false, true, 2}, {false, false, 0}};
    for (const Case& c : cases) {
        // The cue of the previous case is still playing, so the sources are stopped before the new
        // state is set up.
        for (int i = 0; i < 3; ++i)
            busy(i, false);
        busy(0, c.first);
        busy(1, c.second);
        sound->playCoinHit();
        for (int i = 0; i < 3; ++i) {
            const bool wasBusy = (i == 0 && c.first) || (i == 1 && c.second);
            EXPECT_EQ(sources[static_cast<std::size_t>(i)]->isPlaying(), wasBusy || i == c.expected)
                << "first busy " << c.first << ", second busy " << c.second << ", source " << i;
        }
    }
}

TEST_F(Sounds, EveryCueOperationHasItsSynthesisedClip) {
    build();
    for (auto* clip :
         {&sound->clickSound, &sound->BIKECrashSound, &sound->BrakeSound, &sound->gameOver,
          &sound->coinHitSound, &sound->pickUpSound, &sound->dynamiteSound, &sound->gasPickup}) {
        // The pointer is asserted first, because the next line dereferences it.
        ASSERT_TRUE(*clip);
        EXPECT_FALSE((*clip)->empty());
    }
    SoundController& c = *sound;
    const std::function<void()> cues[] = {
        [&c] { c.PlayClickSound(); },  [&c] { c.PlayBIKECrashSound(); },
        [&c] { c.PlayGameOver(); },    [&c] { c.playCoinHit(); },
        [&c] { c.PlayPowerPickUp(); }, [&c] { c.PlayDynamiteSound(); },
        [&c] { c.PlayGasPickup(); }};
    for (const auto& cue : cues) {
        for (int i = 0; i < 3; ++i)
            busy(i, false);
        cue();
        // With the sources idle, the picking rule sends each cue to the first one.
        EXPECT_TRUE(sources[0]->isPlaying());
    }
    for (int i = 0; i < 3; ++i)
        busy(i, false);
    sound->PlaySlider();
    for (auto* s : sources)
        EXPECT_FALSE(s->isPlaying()) << "the slider cue plays nothing";
}

TEST_F(Sounds, HoldingTheBrakeFadesItToSilenceAndLaterCuesOnTheThirdSourceStaySilent) {
    build();
    for (int frame = 1; frame <= 30; ++frame) {
        sound->playBrakeSound();
        sound->reduceVol(0.05f);
        // The running volume is not clamped, but the source's volume stops at 0. At frame 10 both
        // are 0.5, at frame 20 both are 0, and at frame 30 they are -0.5 and 0. The tolerance
        // covers the rounding of repeated float subtraction.
        EXPECT_NEAR(SoundController::_tempVol, 1.0f - 0.05f * frame, 1e-4) << frame;
        EXPECT_NEAR(sources[2]->volume(), std::max(0.0f, 1.0f - 0.05f * frame), 1e-4) << frame;
    }
    EXPECT_FLOAT_EQ(sources[2]->volume(), 0.0f) << "silent from the 20th frame on";

    // The bike puts the running volume back to 1 without touching the source.
    SoundController::_tempVol = 1.0f;
    // First idle and second busy is the state that sends a cue to the third source, the one the
    // brake has faded.
    busy(0, false);
    busy(1, true);
    sound->PlayGameOver();  // lands on the third source
    EXPECT_FLOAT_EQ(sources[2]->volume(), 0.0f) << "still silent until the next braking frame";
    sound->playBrakeSound();
    sound->reduceVol(0.05f);
    // 1 - 0.05 = 0.95: the source takes its volume from the running value, not from its own
    // earlier 0.
    EXPECT_FLOAT_EQ(sources[2]->volume(), 0.95f);
}

TEST_F(Sounds, TheLowFuelBeepStartsAndStopsAsAWhole) {
    build();
    sound->playLowFuelBeep();
    EXPECT_TRUE(sound->lowFuelbeepAS->isPlaying());
    // The beep loops, so it goes on until StopLowFuelBeep() is called.
    EXPECT_TRUE(sound->lowFuelbeepAS->loop());
    sound->StopLowFuelBeep();
    EXPECT_FALSE(sound->lowFuelbeepAS->isPlaying());
}

TEST_F(Sounds, TheBoostLoopSoundsWhileEnabled) {
    build();
    auto* boost = sound->boostAudioControl.get();
    EXPECT_FALSE(boost->isPlaying()) << "disabled until nitrous burns";
    // Enabling the source is enough to start it and disabling it stops it; the test never calls
    // play().
    boost->setEnabled(true);
    EXPECT_TRUE(boost->isPlaying());
    boost->setEnabled(false);
    EXPECT_FALSE(boost->isPlaying());
}

TEST_F(Sounds, BackgroundSoundsAreOffFromTheStartOnlyInTheSceneOfIndexZero) {
    build(0);
    // The static handle already points to the new controller, so the scene index alone turns the
    // background object off.
    EXPECT_EQ(SoundController::Static.get(), sound);
    EXPECT_FALSE(sound->BgSoundsObj->activeSelf());
}

TEST_F(Sounds, BackgroundSoundsPlayInTheRide) {
    build(2);
    EXPECT_TRUE(sound->BgSoundsObj->activeSelf());
    // An active object is not enough: its source must have started too, without a call from the
    // test.
    EXPECT_TRUE(sound->BgSoundsObj->getComponent<eng::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace game::test
