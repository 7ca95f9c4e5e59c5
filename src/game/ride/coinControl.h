#pragma once
// A coin on the road. Only the shared magnet flag lives here for now; the full coin adds its
// trigger box, the pull toward the bike under magnet power and its collection.

#include "engine/core/Component.h"

namespace game {

class coinControl : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<coinControl>& b);

    // Magnet power is on; shared by every coin. The run director clears it at the start of a run.
    static bool isONMagetPower;
};

}  // namespace game
