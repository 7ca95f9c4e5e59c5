#include "engine/core/Random.h"

#include <utility>

namespace eng {

int Random::range(int min, int max) {
    if (min > max) std::swap(min, max);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) -
                                                          static_cast<std::int64_t>(min)) +
                               1;
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r = engine_();
    while (r >= limit)
        r = engine_();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits give every float in [0, 1) on a uniform grid.
    return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

float Random::rangeFloat(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace eng
