/*
 * Filters the creatives, drops the id shown last, draws one at random and remembers its id for the
 * next call.
 */
#include "engine/ui/HouseAdCreative.h"

namespace eng {

std::optional<std::size_t> HouseAdPicker::pick(const std::vector<HouseAdCreative>& creatives,
                                               bool rewarded) {
    std::vector<std::size_t> fit;
    for (std::size_t i = 0; i < creatives.size(); ++i) {
        // Indices, not copies, so the result still points into the caller's full list.
        if (!rewarded || creatives[i].inRewarded) fit.push_back(i);
    }
    if (fit.empty()) return std::nullopt;
    if (fit.size() > 1) std::erase_if(fit, [&](std::size_t i) { return creatives[i].id == last_; });
    const std::size_t chosen =
        fit[static_cast<std::size_t>(random_.range(0, static_cast<int>(fit.size()) - 1))];
    last_ = creatives[chosen].id;
    return chosen;
}

}  // namespace eng
