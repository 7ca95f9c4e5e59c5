// The planner weighs its lines in whatever order is quickest, but a replay of an autopilot ride
// must press the same inputs on the same frames: every plan must be, to the bit, the plan of the
// plain weighing below (each line in turn, each thing in turn), for roads full of traffic, coins
// and dynamite, and for the odd numbers a ride can hand it (things at no distance, a bike off the
// road, a standing bike).

#include "game/autopilot/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace game::test {
namespace {

using Kind = Autopilot::Thing::Kind;

// The planner as a player would describe it: for each line, what each thing costs or earns.
float plainLateralAt(float from, float to, float speed, float t) {
    const float travel = speed * t;
    const float d = to - from;
    if (std::abs(d) <= travel) return to;
    return from + (d > 0 ? travel : -travel);
}

float plainLineCost(const Autopilot::View& v, float line) {
    const float lateral = std::max(1.0f, v.lateralSpeed * 0.75f);
    float cost = 0;
    for (const auto& t : v.things) {
        const float dz = t.z - v.z;
        const float closing = v.vz - t.vz;
        if (t.kind == Kind::Vehicle || t.kind == Kind::Dynamite || t.kind == Kind::Crash) {
            const float reach = t.halfLength + Autopilot::kBikeHalfLength + 3.0f;
            float enter = 0, leave = 0;
            if (closing > 0.5f) {
                enter = (dz - reach) / closing;
                leave = (dz + reach) / closing;
            } else if (std::abs(dz) < reach) {
                enter = 0;
                leave = Autopilot::kHorizon;
            } else {
                continue;
            }
            if (leave < 0 || enter > Autopilot::kHorizon) continue;
            enter = std::max(0.0f, enter);
            const float a = plainLateralAt(v.x, line, lateral, enter);
            const float b = plainLateralAt(v.x, line, lateral, leave);
            const float lo = std::min(a, b), hi = std::max(a, b);
            const float dist = t.x < lo ? lo - t.x : (t.x > hi ? t.x - hi : 0.0f);
            const float gap = dist - (t.halfWidth + Autopilot::kBikeHalfWidth);
            if (gap >= Autopilot::kMargin) continue;
            const float depth = 1.0f + (Autopilot::kMargin - gap);
            const float urgency = 1.0f + (Autopilot::kHorizon - enter);
            const float base = t.kind == Kind::Dynamite ? t.weight : 1000.0f;
            cost += base * depth * urgency * 0.25f;
            continue;
        }
        if (closing <= 0.5f || dz < 0) continue;
        const float when = dz / closing;
        if (when > Autopilot::kHorizon) continue;
        float value = 3.0f;
        if (t.kind == Kind::Fuel) value = v.fuel < 60 ? 60.0f : 15.0f;
        if (t.kind == Kind::PowerUp) value = 12.0f;
        const float at = plainLateralAt(v.x, line, lateral, when);
        if (std::abs(at - t.x) > 1.1f + t.halfWidth) continue;
        cost -= value * (1.0f - 0.5f * when / Autopilot::kHorizon);
    }
    return cost;
}

// The target line and the lowest cost of the plain weighing.
struct PlainPlan {
    float target = 0;
    float best = 0;
};

PlainPlan plainPlan(const Autopilot::View& v, float previousTarget) {
    const float lo = v.minX + 0.4f;
    const float hi = v.maxX - 0.4f;
    PlainPlan p{std::clamp(v.x, lo, hi), std::numeric_limits<float>::max()};
    for (float line = lo; line <= hi + 1e-3f; line += 0.5f) {
        float cost = plainLineCost(v, line);
        cost += 0.6f * std::abs(line - previousTarget) + 0.1f * std::abs(line - v.x) +
                0.02f * std::abs(line);
        if (cost < p.best) {
            p.best = cost;
            p.target = line;
        }
    }
    return p;
}

std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A road of `count` things around a bike at `x`, drawn from `rng`.
Autopilot::View road(std::mt19937& rng, float x, int count) {
    std::uniform_real_distribution<float> lateral(-11.0f, 11.0f), ahead(-15.0f, 90.0f),
        speed(0.0f, 40.0f), unit(0.0f, 1.0f);
    Autopilot::View v;
    v.x = x;
    v.z = 1000;
    v.vz = speed(rng) + 10;
    v.lateralSpeed = unit(rng) < 0.2f ? 0.5f : 22.0f;  // a turn speed that floors at 1
    v.fuel = unit(rng) * 100;
    for (int i = 0; i < count; ++i) {
        Autopilot::Thing t;
        t.kind = static_cast<Kind>(rng() % 6);
        t.x = lateral(rng);
        t.z = v.z + ahead(rng);
        t.vz = t.kind == Kind::Vehicle ? speed(rng) * (unit(rng) < 0.3f ? -1 : 1) : 0;
        t.halfWidth =
            t.kind == Kind::Vehicle ? 0.9f + unit(rng) : (t.kind == Kind::Coin ? 0.8f : 1.3f);
        t.halfLength = t.kind == Kind::Vehicle ? 2 + 3 * unit(rng) : 1.3f;
        t.weight = rng() % 2 ? 400.0f : 200.0f;
        v.things.push_back(t);
    }
    return v;
}

TEST(AutopilotPlan, PicksTheLineOfThePlainWeighingToTheBit) {
    std::mt19937 rng(20260);
    std::uniform_real_distribution<float> place(-12.0f, 12.0f);
    for (int round = 0; round < 4000; ++round) {
        // Bikes on a line, between lines, at the road's edges and beyond them.
        float x = place(rng);
        if (round % 5 == 0) x = -9.6f + 0.5f * static_cast<float>(rng() % 40);
        if (round % 17 == 0) x = round % 2 ? 10.0f : -10.0f;
        Autopilot::View v = road(rng, x, static_cast<int>(rng() % 24));
        const float previous = round % 3 ? place(rng) : x;
        const PlainPlan want = plainPlan(v, previous);
        const Autopilot::Plan got = Autopilot::plan(v, previous);
        ASSERT_EQ(bits(got.targetX), bits(want.target)) << "round " << round;
        ASSERT_EQ(got.boxedIn, want.best >= 900.0f) << "round " << round;
    }
}

TEST(AutopilotPlan, OddNumbersPlanAsThePlainWeighingDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float bikeX, bikeSpeed, thingX, thingDz, thingSpeed;
        Kind kind;
    };
    const Case cases[] = {
        {"coin under the bike", 0.0f, 30, 0.0f, 0.0f, 0, Kind::Coin},
        {"coin a hair ahead", 0.25f, 30, 0.25f, 1e-6f, 0, Kind::Coin},
        {"negative zero ahead", 0.0f, 30, 0.0f, -0.0f, 0, Kind::Fuel},
        {"standing bike", 1.0f, 0, 2.0f, 10.0f, 0, Kind::PowerUp},
        {"vehicle alongside", 0.3f, 30, 0.5f, 0.0f, 30, Kind::Vehicle},
        {"bike off the road", 30.0f, 30, 9.0f, 20.0f, 0, Kind::Coin},
        {"coin at no place", 0.0f, 30, nan, 20.0f, 0, Kind::Coin},
        {"coin at no distance", 0.0f, 30, 1.0f, nan, 0, Kind::Coin},
        {"bike at no place", nan, 30, 1.0f, 20.0f, 0, Kind::Coin},
        {"bike at no place, a car ahead", nan, 30, 1.0f, 20.0f, 0, Kind::Vehicle},
        {"coin at infinity aside", 0.0f, 30, inf, 20.0f, 0, Kind::Coin},
        {"bike infinitely fast", 0.0f, inf, 1.0f, 20.0f, 0, Kind::Coin},
    };
    for (const Case& c : cases) {
        Autopilot::View v;
        v.x = c.bikeX;
        v.z = 500;
        v.vz = c.bikeSpeed;
        Autopilot::Thing t;
        t.kind = c.kind;
        t.x = c.thingX;
        t.z = v.z + c.thingDz;
        t.vz = c.thingSpeed;
        v.things.push_back(t);
        // A second thing, so that the order of the sums counts too.
        Autopilot::Thing coin;
        coin.kind = Kind::Coin;
        coin.x = 0.5f;
        coin.z = v.z + 12;
        coin.halfWidth = 0.8f;
        v.things.push_back(coin);
        const PlainPlan want = plainPlan(v, 0.0f);
        const Autopilot::Plan got = Autopilot::plan(v, 0.0f);
        EXPECT_EQ(bits(got.targetX), bits(want.target)) << c.what;
    }
}

}  // namespace
}  // namespace game::test
