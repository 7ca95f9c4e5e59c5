#pragma once
// The nitrous gauge. Only the burning flag and the published instance live here for now; the
// full gauge adds the reserve, its burn and refill, the speed factor and its sliders.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class NitrousIndicator : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<NitrousIndicator>& b);

    // Publishes this indicator.
    void onEnable() override;

    // The live indicator; set each time one becomes active.
    static eng::Ref<NitrousIndicator> Static;

    // Nitrous is burning; the bike shows its nitrous effects while it is set.
    bool isNitrousOn = false;
};

}  // namespace game
