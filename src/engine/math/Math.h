#pragma once
// Scalar helpers: halves round to the even neighbour, interpolation clamps its factor unless it
// says otherwise, angles are in degrees.

namespace eng::math {

// Rounds to the nearest whole number; an exact half goes to the even neighbour (2.5 -> 2).
double roundHalfEven(double value);

// roundHalfEven as an int; out-of-range values saturate and NaN gives 0.
int roundToInt(float value);

// Clamps to [0, 1].
float clamp01(float value);

// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);

// a + (b - a) * t for any t.
float lerpUnclamped(float a, float b, float t);

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

// Steps from current towards target by at most maxDelta without passing it; a negative maxDelta
// moves away.
float moveTowards(float current, float target, float maxDelta);

// Wraps t into [0, length]: like a modulo that is never negative.
float repeat(float t, float length);

// The shortest signed difference from current to target in degrees, in (-180, 180].
float deltaAngle(float current, float target);

// The floating remainder of a / b keeping the dividend's sign (std::fmod): (-190, 360) -> -190.
float fmodSigned(float a, float b);

}  // namespace eng::math
