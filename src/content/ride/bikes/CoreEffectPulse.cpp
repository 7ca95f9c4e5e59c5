/*
 * Places each child from its recorded rest position and the clock alone, so no error builds up
 * from frame to frame; start must run first to make that record.
 */
#include "content/ride/bikes/CoreEffectPulse.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace content {

void CoreEffectPulse::start() {
    began_ = host().clock().time;
    bases_.clear();
    for (auto* child : gameObject().children())
        bases_.push_back(child->transform().localPosition());
}

void CoreEffectPulse::update() {
    const auto& kids = gameObject().children();
    const std::size_t n = std::min(kids.size(), bases_.size());
    if (n == 0 || period <= 0) return;
    const double cycles = (host().clock().time - began_) / static_cast<double>(period);
    for (std::size_t i = 0; i < n; ++i) {
        // With three children at 2.5 cycles the phases are 0.5, 0.83 and 0.17, as whole cycles are
        // dropped.
        const double shifted = cycles + static_cast<double>(i) / static_cast<double>(n);
        const float t = static_cast<float>(shifted - std::floor(shifted));
        auto& tr = kids[i]->transform();
        tr.setLocalPosition(bases_[i] + drift * t);
        tr.setLocalScale(glm::mix(startScale, endScale, t));
    }
}

}  // namespace content
