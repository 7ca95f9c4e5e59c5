#pragma once
// Removes its object once its renderer has left the view of every camera, so spawned scenery
// and pickups that the bike has left behind do not pile up.

#include "engine/core/Component.h"

namespace game {

class Destroyer : public eng::Component {
  public:
    // Destroys the object.
    void onBecameInvisible() override;
};

}  // namespace game
