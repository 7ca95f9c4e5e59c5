#pragma once
// The ride loading panel: as soon as the panel opens it loads the ride scene in the background
// and its bar shows the load's real progress until the ride replaces the menu.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/ui/Slider.h"

#include <memory>

namespace game {

class LoadingSpin : public eng::Component {
  public:
    // The scene it loads.
    static constexpr const char* kRideScene = "highWayGameplay";

    // The names scripts use.
    static void bind(eng::Binder<LoadingSpin>& b);

    eng::Ref<eng::Slider> loadingSlider;  // the bar
    std::shared_ptr<eng::SceneLoad> aso;  // the pending load, empty until it starts

    // Starts the load.
    void start() override;
    // Shows the load's progress.
    void update() override;
    // Loads the ride in the background and waits for the switch.
    eng::Routine LoadLevel();
};

}  // namespace game
