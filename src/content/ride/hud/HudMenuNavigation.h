#pragma once
// Lets keys and the pad work a menu only while it shows: it enables the event system's
// navigation module and selects the first button when its object becomes active, and disables
// navigation again when it goes, so that arrows and Space drive the bike during the ride.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace content {

class HudMenuNavigation : public eng::Component {
  public:
    eng::Ref<eng::Selectable> first;  // selected when the menu shows

    void onEnable() override;
    void onDisable() override;
};

}  // namespace content
