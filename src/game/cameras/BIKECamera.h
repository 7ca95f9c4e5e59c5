#pragma once
// The follow camera of the ride. Only the view index that the bike reads lives here for now; the
// full camera adds the rig that follows the bike, its views, offsets and ChangeCamera().

#include "engine/core/Component.h"

namespace game {

class BIKECamera : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<BIKECamera>& b);

    // The current view, 3 at process start; kept across scene loads. In view 2 the bike body
    // does not lean and the wheelie pose is not taken.
    static int camIndex;
};

}  // namespace game
