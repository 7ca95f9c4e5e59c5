#pragma once
// The normal HUD as vrConfig sees it: while this object is active the HUD's screen canvas
// draws and takes the pointer, otherwise not. The HUD's components live on the canvas's own
// objects and keep running either way (the drive factors, nitrous and the read-outs).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace content {

class HudCanvasSwitch : public eng::Component {
  public:
    eng::Ref<eng::GameObject> normalUI;  // the stand-in vrConfig switches
    eng::Ref<eng::Canvas> hudCanvas;     // the HUD's screen canvas

    void lateUpdate() override;
};

}  // namespace content
