/*
 * Covers the nitrous reserve and the two speed needles, all run through a HudScene. The reserve is
 * the class-wide NitrousIndicator::NitrousCount, which refills while idle and burns while nitrous
 * is on, and burning also raises playerBIKEControl::isDoubleSpeed. Tests switch nitrous on with
 * the N key or the long-press methods and then step frames to let the indicator react. The needles
 * read playerBIKEControl::CurrentBikeSpeed, from which the gear is derived too.
 */
#include "HudScene.h"
#include "game/hud/NeedleRotation.h"
#include "game/hud/NeedleRotationSpeed.h"

#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(NitrousReserve, StartsAtOneAfterTheFirstFrameAndCannotBeEngagedThere) {
    HudScene s;
    s.build();
    s.frames(1);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 1.0f) << "refilled by a frame, raised to 1";
    EXPECT_EQ(s.text(s.nitrous->txtNitro.get()), "1");

    // Pins the reserve to exactly 1, the limit itself. Engaging needs more than that, which the 32
    // idle frames below provide.
    NitrousIndicator::NitrousCount = 1.0f;
    s.input.scriptKey(eng::Key::N, true);
    s.frames(1);
    EXPECT_FALSE(s.nitrous->isNitrousOn) << "a reserve of 1 cannot be engaged";
    s.input.scriptKey(eng::Key::N, false);
    s.frames(32);
    s.input.scriptKey(eng::Key::N, true);
    s.frames(1);
    EXPECT_TRUE(s.nitrous->isNitrousOn) << "half a second of refill later it can";
}

TEST(NitrousReserve, BurnsAtItsSpeedWithTheBoostAndSwitchesOffByItselfAtOne) {
    HudScene s;
    s.build();
    s.frames(1);
    NitrousIndicator::NitrousCount = 100.0f;
    s.input.scriptKey(eng::Key::N, true);
    // HudScene sets a burn rate of 10 per second, so 64 frames take the reserve from 100 to 90.
    s.frames(64);  // one second
    EXPECT_TRUE(s.nitrous->isNitrousOn);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.4f);
    EXPECT_NEAR(NitrousIndicator::NitrousCount, 90.0f, 1e-3);

    // 563 more frames make about 9.8 s of burning and leave about 2.03. The next 10 frames cross
    // the 9.9 s at which the reserve reaches 1, and the few left over already refill it, hence the
    // tolerance of 0.05.
    s.run(8.8);  // 9.8 s burnt: still 2 left
    EXPECT_TRUE(s.nitrous->isNitrousOn);
    s.run(0.15);  // past 9.9 s
    EXPECT_FALSE(s.nitrous->isNitrousOn) << "spent: off by itself, N still held";
    EXPECT_NEAR(NitrousIndicator::NitrousCount, 1.0f, 0.05f) << "1, then refilling";
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(s.text(s.nitrous->txtNitro.get()), "1");
}

TEST(NitrousReserve, AReserveAboveTheCapReadsAsItIsUntilItBurns) {
    HudScene s;
    s.build();
    s.frames(1);
    NitrousIndicator::NitrousCount = 130.0f;
    s.frames(1);
    EXPECT_EQ(s.text(s.nitrous->txtNitro.get()), "130");
    s.input.scriptKey(eng::Key::N, true);
    s.frames(1);
    // One frame burns only 10/64, about 0.16, so a reading of 100 instead of 130 shows that the
    // cap is applied as soon as burning starts.
    EXPECT_EQ(s.text(s.nitrous->txtNitro.get()), "100");
    s.input.scriptKey(eng::Key::N, false);
    s.frames(1);
    EXPECT_FALSE(s.nitrous->isNitrousOn) << "releasing N switches it off";
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST(NitrousReserve, ShowsTheScreenEffectOnlyWhileBurning) {
    HudScene s;
    s.build();
    auto& wave = s.host.createObject("NosWaveScreen");
    wave.setActive(false);
    s.nitrous->NosWaveScreen = &wave;
    // The reserve must be above 1 here, or the long press could not engage nitrous and the effect
    // would stay hidden.
    NitrousIndicator::NitrousCount = 50.0f;
    s.nitrous->Noslongpress(true);
    s.frames(1);
    EXPECT_TRUE(wave.activeSelf());
    s.nitrous->NoslongpressUp(true);
    s.frames(1);
    EXPECT_FALSE(wave.activeSelf());
}

TEST(Gauges, GearsFollowTheTruncatedSpeedBands) {
    // Each case gives the speed, the gear before and the gear after. The bands are 1 to 32, 34 to
    // 46, 48 to 89, 91 to 119 and 121 upwards. The speeds between them (33, 47, 90 and 120) and
    // those below 1 belong to no band and keep the previous gear, so these cases supply one.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "", "1"},   {32, "", "1"},  {33, "1", "1"}, {34, "1", "2"},
        {46, "", "2"},  {47, "2", "2"}, {48, "", "3"},  {89, "", "3"},
        {90, "3", "3"}, {91, "", "4"},  {119, "", "4"}, {120, "4", "4"},
        {121, "", "5"}, {500, "", "5"}, {0, "3", "3"},  {-5, "2", "2"}};
    for (auto [speed, before, after] : cases)
        EXPECT_EQ(NeedleRotationSpeed::gearFor(speed, before), after) << speed;
}

TEST(Gauges, NeedlesTurnWithTheSpeed) {
    HudScene s;
    s.build();
    auto& bikeNeedle = s.host.createObject("Needle").addComponent<NeedleRotation>();
    auto& speedo = s.host.createObject("Speedo").addComponent<NeedleRotationSpeed>();
    auto& gearText = s.host.createObject("Gear").addComponent<eng::TextMesh3D>();
    speedo.meterDigiGear = &gearText;
    playerBIKEControl::CurrentBikeSpeed = 99.9f;
    s.frames(1);
    const auto expected = [](float z) { return eng::math::euler({-132.0f, 0.0f, z}); };
    // This needle turns 0.04 per unit of whole speed: 99 * 0.04 = 3.96, where an untruncated 99.9
    // would give 3.996. The speedometer needle below uses the full 99.9 directly.
    EXPECT_LT(eng::math::angle(bikeNeedle.transform().localRotation(), expected(3.96f)), 0.01f)
        << "truncated to 99";
    EXPECT_LT(eng::math::angle(speedo.transform().localRotation(), expected(99.9f)), 0.01f);
    EXPECT_EQ(speedo.gear, "4");
    EXPECT_EQ(gearText.text, "4");
    // 0.5 truncates to 0, which lies in no gear band.
    playerBIKEControl::CurrentBikeSpeed = 0.5f;
    s.frames(1);
    EXPECT_EQ(speedo.gear, "4") << "below 1 keeps the last gear";
}

}  // namespace
}  // namespace game::test
