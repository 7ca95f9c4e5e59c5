/*
 * Turns an easing curve's name into an Ease value, and an Ease value plus a progress t into an
 * eased fraction that a caller can blend with. The name lookup scans a constant table; the
 * evaluation pins t at both ends and hands what lies between to the matching tweeny curve. The two
 * steps share no changing state, so they can be called in any order.
 */
#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>

#include <array>
#include <utility>

namespace eng {

namespace {

// A template because tweeny gives each curve its own type, so no single parameter type would fit
// them all.
template <class E>
float run(const E& curve, float t) {
    // Easing the unit range and blending ourselves keeps tweeny's curves exact for any start
    // value (its bounce-in assumes a start of zero).
    return curve.run(t, 0.0f, 1.0f);
}

// The size must equal the number of rows: too small fails to compile, while too large adds rows
// with an empty name that an empty lookup would match.
constexpr std::array<std::pair<std::string_view, Ease>, 23> kNames{{
    {"linear", Ease::Linear},
    {"easeInQuad", Ease::InQuad},
    {"easeOutQuad", Ease::OutQuad},
    {"easeInOutQuad", Ease::InOutQuad},
    {"easeInCubic", Ease::InCubic},
    {"easeOutCubic", Ease::OutCubic},
    {"easeInOutCubic", Ease::InOutCubic},
    {"easeInSine", Ease::InSine},
    {"easeOutSine", Ease::OutSine},
    {"easeInOutSine", Ease::InOutSine},
    {"easeInExpo", Ease::InExpo},
    {"easeOutExpo", Ease::OutExpo},
    {"easeInOutExpo", Ease::InOutExpo},
    {"easeInBack", Ease::InBack},
    {"easeOutBack", Ease::OutBack},
    {"easeInOutBack", Ease::InOutBack},
    {"easeInBounce", Ease::InBounce},
    {"easeOutBounce", Ease::OutBounce},
    {"easeInOutBounce", Ease::InOutBounce},
    {"easeInElastic", Ease::InElastic},
    {"easeOutElastic", Ease::OutElastic},
    {"easeInOutElastic", Ease::InOutElastic},
    {"default", Ease::Default},
}};

}  // namespace

// The result is a fraction of the way from start to end: InQuad at t = 0.5 gives 0.25, so a blend
// from 10 to 20 stands at 12.5. Only t is limited, not the result, since back and elastic curves
// pass outside 0 to 1 on their way.
float easeValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN counts as the start
    // Progress past the end stays there: t = 1.7 gives exactly 1, whatever the curve.
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return run(E::linear, t);
        case Ease::InQuad:
            return run(E::quadraticIn, t);
        case Ease::OutQuad:
            return run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return run(E::quadraticInOut, t);
        case Ease::InCubic:
            return run(E::cubicIn, t);
        case Ease::OutCubic:
            return run(E::cubicOut, t);
        case Ease::InOutCubic:
            return run(E::cubicInOut, t);
        case Ease::InSine:
            return run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return run(E::sinusoidalInOut, t);
        case Ease::InExpo:
            return run(E::exponentialIn, t);
        case Ease::OutExpo:
            return run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return run(E::exponentialInOut, t);
        case Ease::InBack:
            return run(E::backIn, t);
        case Ease::OutBack:
            return run(E::backOut, t);
        case Ease::InOutBack:
            return run(E::backInOut, t);
        case Ease::InBounce:
            return run(E::bounceIn, t);
        case Ease::OutBounce:
            return run(E::bounceOut, t);
        case Ease::InOutBounce:
            return run(E::bounceInOut, t);
        case Ease::InElastic:
            return run(E::elasticIn, t);
        case Ease::OutElastic:
            return run(E::elasticOut, t);
        case Ease::InOutElastic:
            return run(E::elasticInOut, t);
    }
    // Ease::Default has no case above and lands here, so it moves linearly.
    return t;
}

// The match is exact and case-sensitive: "easeInQuad" is found, "easeinquad" gives nullopt.
std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& [n, e] : kNames) {
        if (n == name) return e;
    }
    return std::nullopt;
}

}  // namespace eng
