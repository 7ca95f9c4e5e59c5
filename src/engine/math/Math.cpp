/*
 * Stateless scalar helpers for rounding, interpolation and wrapping. The clamped variants build on
 * clamp01(), and deltaAngle() builds on repeat().
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::math {

double roundHalfEven(double value) {
    // Not std::nearbyint: that follows the floating-point environment's rounding mode, which a
    // library may have changed.
    const double rounded = std::round(value);  // halves away from zero
    // Halving first picks the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value * 0.5);
    return rounded;
}

int roundToInt(float value) {
    if (std::isnan(value)) return 0;
    const double r = roundHalfEven(static_cast<double>(value));
    // Saturates, because casting an out-of-range double to int is undefined.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A reversed range works: from 10 to 0, the value 2.5 gives 0.75.
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) {
    // floor makes negatives wrap upwards: -30 with length 360 gives 330. The length must be
    // positive.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // Takes the shorter way round: 10 to 350 wraps to 340, then becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result has the sign of a, so -30 and 360 give -30, where repeat() gives 330.
float fmodSigned(float a, float b) {
    return std::fmod(a, b);
}

}  // namespace eng::math
