#pragma once
// Keeps the item shop quiet while another menu screen is up. The main menu's "Play" shows the
// shop object together with the garage, and leaving the garage leaves it shown; the shop is a 3D
// stage under the canvas, so while any full-screen canvas screen is open (main menu, garage, mode
// selection, loading) or another 3D screen is, its camera stays off and its ray buttons do not
// react.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Camera;
}  // namespace eng

namespace content::menu {

class ShopScreenGate : public eng::Component {
  public:
    eng::Ref<eng::GameObject> canvas;               // the menu canvas whose screens cover the shop
    eng::Ref<eng::Camera> camera;                   // the shop's camera
    eng::Ref<eng::Component> shop;                  // the shop's controller
    std::vector<eng::Ref<eng::GameObject>> stages;  // other 3D screens that cover the shop

    // True when no full-screen screen of the canvas is open.
    bool shopInFront() const;

    void onEnable() override;
    void lateUpdate() override;

  private:
    void apply();
};

}  // namespace content::menu
