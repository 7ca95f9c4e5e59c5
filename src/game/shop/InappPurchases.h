#pragma once
// The garage's coin-pack screen. Its three pack buttons only note the press; "BACK" returns to
// the garage. The buttons are scene objects found by a ray from `uiCamera` through the pointer.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace eng {
class Camera;
}  // namespace eng

namespace game {

class InappPurchases : public eng::Component {
  public:
    // How far the screen's rays reach, world units.
    static constexpr float kRayLength = 500.0f;

    // The names scripts use.
    static void bind(eng::Binder<InappPurchases>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::GameObject> bikeSelectionMenu;  // the garage screen
    eng::Ref<eng::Camera> uiCamera;

    // Remembers when the screen opened (the click that opened it is not a press on it).
    void onEnable() override;
    // Pointer releases on the buttons.
    void update() override;
    // What the BACK button does, for the keyboard and pad as for a press.
    void goBack();

  private:
    std::uint64_t openedFrame_ = 0;
};

}  // namespace game
