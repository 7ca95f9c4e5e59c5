/*
 * Rounds ride figures and writes them as short text.
 */
#include "game/hud/HudText.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

long HudText::roundEven(double value) {
    // Casting NaN or infinity to an integer is undefined, so both become 0.
    if (!std::isfinite(value)) return 0;
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    return static_cast<long>(std::nearbyint(value));
}

std::string HudText::whole(double value) {
    return std::to_string(roundEven(value));
}

std::string HudText::decimal(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    const double scale = std::pow(10.0, decimals);
    // 1.234 at two places: 123.4 rounds to 123, giving 1.23.
    const double rounded = std::nearbyint(value * scale) / scale;
    std::string s = fmt::format("{:.{}f}", rounded, decimals);
    // Without a point, stripping zeros would turn "100" into "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // -0.001 at two places ends up here as "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string HudText::kilometres(int metres) {
    const float km = static_cast<float>(metres) / 1000.0f;
    return decimal(static_cast<double>(km), 2);
}

}  // namespace game
