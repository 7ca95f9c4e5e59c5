#pragma once
// Draws the HUD speedometer needle's turn as the lit arc of a dial: a needle pointing straight
// up lights half the dial, every degree clockwise lights more (canvas images do not rotate).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace content {

class HudNeedleDial : public eng::Component {
  public:
    // The needle's sweep from the empty to the full dial, degrees.
    static constexpr float kSweep = 180.0f;

    eng::Ref<eng::GameObject> needle;  // the needle whose z turn is shown
    eng::Ref<eng::Image> arc;          // the radial-filled dial arc

    // The lit share of the dial for a needle turned `degrees` about z (counter-clockwise
    // positive, any range).
    static float fillFor(float degrees);

    void lateUpdate() override;
};

}  // namespace content
