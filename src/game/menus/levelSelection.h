#pragma once
// The traffic-mode choice of the main menu. Only the chosen mode lives here for now; the full
// component adds the mode buttons and the start of the ride loader.

#include "engine/core/Component.h"

namespace game {

class levelSelection : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<levelSelection>& b);

    // 0 = one-way traffic, 1 = two-way traffic; kept across scene loads.
    static int trafficMode;
};

}  // namespace game
