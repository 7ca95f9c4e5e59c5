#pragma once
// The garage screen controller. Only the selection it hands to the ride lives here for now;
// the garage screen fills in the rest (browsing, buying, the upgrade view).

#include "engine/core/Component.h"

namespace game {

class BIKESelection : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<BIKESelection>& b);

    // The selected bike, 0..5; 0 at process start and kept across scene loads.
    static int BIKEIndex;
};

}  // namespace game
