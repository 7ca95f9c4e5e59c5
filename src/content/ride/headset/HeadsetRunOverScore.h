#pragma once
// The headset run-over panel's score: the run's own figure, written when the panel comes up.
// The HUD's score label is no source for it: a crash clears the HUD's read-outs, and a copy of
// that label left the panel blank.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace content {

class HeadsetRunOverScore : public eng::Component {
  public:
    eng::Ref<eng::Label> score;  // the panel's score label

    void onEnable() override;
};

}  // namespace content
