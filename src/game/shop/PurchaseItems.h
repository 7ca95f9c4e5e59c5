#pragma once
// The item shop: nitrous units and magnet powers bought with coins. Its buttons are scene objects
// with colliders, found by a ray from `Cam` through the pointer; each shows its pressed picture
// while held and its released one otherwise.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Camera;
class MeshRenderer;
class TextMesh3D;
}  // namespace eng

namespace game {

class PurchaseItems : public eng::Component {
  public:
    // Most nitrous units and magnet powers a player can own.
    static constexpr int kMaxNitrous = 100;
    static constexpr int kMaxMagnets = 4;

    // The names scripts use.
    static void bind(eng::Binder<PurchaseItems>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::Camera> Cam;  // the camera the rays are cast from
    std::string hitObjName;     // the object hit last
    int NitrousCost = 200;      // price of one nitrous unit
    int MagnetCost = 1000;      // price of one magnet power
    eng::Ref<eng::GameObject> mainmenu;
    eng::Ref<eng::GameObject> Storemenu;
    eng::Ref<eng::TextMesh3D> NitrousCountTxt;  // the nitrous count
    eng::Ref<eng::GameObject> MagnetPower1;     // indicators of the magnet powers owned
    eng::Ref<eng::GameObject> MagnetPower2;
    eng::Ref<eng::GameObject> MagnetPower3;
    eng::Ref<eng::GameObject> MagnetPower4;
    eng::Ref<eng::MeshRenderer> BuyNitrousRender;  // the buttons' surfaces
    eng::Ref<eng::MeshRenderer> BuyMagnetRender;
    eng::Ref<eng::MeshRenderer> BackRender;
    // Two pictures per button: element 0 released, element 1 pressed.
    std::vector<std::shared_ptr<eng::Texture>> BuyNitrousTexture;
    std::vector<std::shared_ptr<eng::Texture>> BuyMagnetTexture;
    std::vector<std::shared_ptr<eng::Texture>> BackTexture;
    // Told the name of a BUY button whose item the wallet cannot pay for, so the screen can
    // say so; nothing is bought.
    std::function<void(const std::string& button)> shortOfCoins;

    // Shows the stored counts.
    void start() override;
    // Remembers when the shop opened (the click that opened it is not a press in it).
    void onEnable() override;
    // Pointer presses and releases on the buttons.
    void update() override;
    // What the BACK button does, for the keyboard and pad as for a press.
    void goBack();
    // Sells one nitrous unit if the wallet holds its price and the tank is not full; the count
    // and the balance reach the store together. Returns whether it was sold.
    bool buyNitrous();
    // Sells one magnet power the same way.
    bool buyMagnet();
    // Leaves for the main menu after BACK, once this frame's clicks are handled: a press and
    // release within one frame then act on the shop only, never on the menu beneath.
    void lateUpdate() override;

  private:
    void showMagnets(int count);
    void showNitrous(int count);
    void onRelease(const std::string& name, bool& skipRest);
    // A refused BUY: tells shortOfCoins when the wallet is below `cost`.
    void tellIfShortOf(int cost, const std::string& button);
    std::uint64_t openedFrame_ = 0;
    bool leaving_ = false;  // BACK was released this frame
};

}  // namespace game
