#pragma once
// Draws what the house-ad network has on screen: a full-screen ad card with its countdown and a
// close button that appears after a few seconds, and banners in their rectangles. It lives on a
// canvas kept across scene loads, above every scene's UI, and answers its own close button (a
// click or tap on it, or Enter / Escape / the gamepad's A once it shows).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class HouseAdNetwork;
class Label;
class UiRect;

class HouseAdOverlay : public Component {
  public:
    // Builds the overlay's canvas (kept across loads) for `ads` on `host`.
    static HouseAdOverlay& create(FrameHost& host, HouseAdNetwork& ads);

    HouseAdNetwork* ads = nullptr;

    void lateUpdate() override;

  private:
    void layoutBanner();
    bool closePressed();

    Ref<GameObject> screen_;  // "AdScreen": the full-screen ad
    Ref<GameObject> close_;   // "AdClose": its close button
    Ref<Label> countdown_;    // "AdCountdown"
    Ref<Label> headline_;     // "AdHeadline"
    Ref<GameObject> banner_;  // "AdBanner"
};

}  // namespace eng
