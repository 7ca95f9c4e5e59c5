#pragma once
// Tunables of the garage's bike change-over; the garage keeps them but nothing acts on them.

#include "engine/core/Component.h"

namespace game {

class BikesSelectionTransition : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<BikesSelectionTransition>& b);

    float speedCoefficient = 1.0f;
    float maxSpeed = 10.0f;
};

}  // namespace game
