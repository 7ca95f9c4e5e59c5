#pragma once
// Easing curves for tweens: the shape of progress over a tween's time. The curves are tweeny's;
// Ease::Default is ease-out-expo, the default the game's tween calls were tuned with.

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// A named easing curve.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Default = OutExpo,
};

// The eased progress for linear progress t: exactly 0 at t <= 0 and exactly 1 at t >= 1; back
// and elastic curves leave [0, 1] in between.
float easeValue(Ease ease, float t);

// The curve of an iTween-style name ("linear", "easeOutExpo", "easeInOutBack", ...), or none.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng
