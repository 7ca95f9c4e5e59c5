#pragma once
// Keeps the garage's 3D showcase with the garage screen: shown whenever the screen opens, hidden
// whenever it closes, however it is opened or left (menu buttons, the back key, the coin
// screens), so the stage never draws behind another screen.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content::menu {

class GarageShowcaseLink : public eng::Component {
  public:
    eng::Ref<eng::GameObject> showcase;  // the stage

    void onEnable() override;
    void onDisable() override;
};

}  // namespace content::menu
