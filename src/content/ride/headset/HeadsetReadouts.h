#pragma once
// Copies the normal HUD's read-outs onto the headset canvas every frame: the HUD keeps writing
// its own labels while they are hidden, and the headset shows the same figures.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <utility>
#include <vector>

namespace content {

class HeadsetReadouts : public eng::Component {
  public:
    // Labels whose text is copied, from the HUD's to the headset's.
    std::vector<std::pair<eng::Ref<eng::Label>, eng::Ref<eng::Label>>> labels;
    // Gauges whose range and value are copied.
    std::vector<std::pair<eng::Ref<eng::Slider>, eng::Ref<eng::Slider>>> sliders;
    // Objects shown exactly while their source is shown (the overtake message).
    std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> shown;

    void lateUpdate() override;
};

}  // namespace content
