#pragma once
// Keeps a vehicle within reach of the bike. A vehicle that slips out of the camera's view to the
// side while still a little ahead of the bike never hears that it is behind it, and a fast car
// ahead of a slow bike is never met; either would stay for the rest of the ride. This removes a
// vehicle once it is far behind the bike (out of every view by then) or very far ahead, so a
// long ride keeps a bounded number of vehicles.

#include "engine/core/Component.h"

namespace content {

class WorldLeash : public eng::Component {
  public:
    // Farther ahead of the bike than this, units, the vehicle goes.
    static constexpr float kMaxAhead = 1000.0f;
    // Farther behind the bike than this, units, the vehicle goes (the camera is ~10 behind).
    static constexpr float kMaxBehind = 120.0f;
    // How often the check runs, scaled seconds.
    static constexpr double kPeriod = 1.0;

    // The names timers use.
    static void bind(eng::Binder<WorldLeash>& b);

    // Starts the check.
    void start() override;
    // One check (timer "CheckDistance").
    void CheckDistance();
};

}  // namespace content
