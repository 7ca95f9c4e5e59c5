#pragma once
// Gives a roadside prop a random heading in steps of 10 degrees before its first frame, then
// removes itself, so repeated props do not all face the same way.

#include "engine/core/Component.h"

namespace game {

class rockRotate : public eng::Component {
  public:
    // Turns the object about its own vertical axis by 10 × (0..35) degrees and removes itself.
    void start() override;
};

}  // namespace game
