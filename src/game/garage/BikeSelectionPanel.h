#pragma once
// One stat panel of the garage: shows the speed, brake or handling triple of a bike as three
// overlapping bars (green current, yellow next, red maximum) and forwards the garage's upgrade
// buttons to the catalogue. Which stat it shows is given by its object's tag.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progress/BikeConfiguration.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game {

class BikeSelectionPanel : public eng::Component {
  public:
    // Tags that choose the stat a panel shows.
    static constexpr std::string_view kSpeedTag = "SpeedSlider";
    static constexpr std::string_view kBrakeTag = "BrakeSlider";
    static constexpr std::string_view kHandlingTag = "HandlingSlider";

    // The names scripts use.
    static void bind(eng::Binder<BikeSelectionPanel>& b);

    // ---- fields, in scene order ----
    eng::Ref<eng::GameObject> green;   // bar of the current value
    eng::Ref<eng::GameObject> yellow;  // bar of the value after the next upgrade
    eng::Ref<eng::GameObject> red;     // bar of the maximum
    std::vector<float> speed;          // triples shown last
    std::vector<float> brake;
    std::vector<float> handling;
    std::optional<BikeConfiguration> bikeConfig;  // the panel's catalogue object

    // Makes a fresh catalogue object, reads this panel's stat of the bike and sets the bars'
    // horizontal scales to its three values. A panel with none of the three tags does nothing.
    void SetBikeSliderConfig(int bikeIndex);
    // Buys a speed upgrade of the selected bike (BIKESelection::BIKEIndex).
    bool UpdateSpeed();
    // Buys a brake upgrade of the selected bike.
    bool UpdateBrake();
    // Buys a handling upgrade of the selected bike.
    bool UpdateHandling();

  private:
    BikeConfiguration& catalogue();
    void setBarWidth(const eng::Ref<eng::GameObject>& bar, float width, const char* which);
};

}  // namespace game
