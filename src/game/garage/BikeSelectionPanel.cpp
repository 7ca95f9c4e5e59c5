/*
 * Turns one bike's stat triple into the widths of three bars. The object's tag picks the stat, the
 * catalogue supplies a local triple, and only a triple of sufficient length is kept and drawn.
 * Upgrade calls go through the same catalogue object, created on first need, and act on the
 * globally selected bike rather than on the index last shown.
 */
#include "game/garage/BikeSelectionPanel.h"

#include "engine/core/Log.h"
#include "game/garage/BIKESelection.h"
#include "game/progress/ArrayPrefs.h"
#include "game/progress/ProgressKeys.h"

#include <string>

namespace game {

namespace {

std::string objectName(const eng::Ref<eng::GameObject>& o) {
    return o ? o->name() : std::string();
}

// A substring match: a tag such as "SpeedSlider2" still selects the speed stat.
bool tagHas(const std::string& tag, std::string_view wanted) {
    return tag.find(wanted) != std::string::npos;
}

}  // namespace

void BikeSelectionPanel::bind(eng::Binder<BikeSelectionPanel>& b) {
    b.getter("green", [](BikeSelectionPanel& p) { return objectName(p.green); });
    b.getter("yellow", [](BikeSelectionPanel& p) { return objectName(p.yellow); });
    b.getter("red", [](BikeSelectionPanel& p) { return objectName(p.red); });
    b.value("speed", &BikeSelectionPanel::speed);
    b.value("brake", &BikeSelectionPanel::brake);
    b.value("handling", &BikeSelectionPanel::handling);
    b.getter("bikeConfig", [](BikeSelectionPanel& p) { return p.bikeConfig.has_value(); });
}

// Lets an upgrade work before the first refresh. The reference is good only until
// SetBikeSliderConfig replaces the object.
BikeConfiguration& BikeSelectionPanel::catalogue() {
    if (!bikeConfig) bikeConfig.emplace();
    return *bikeConfig;
}

void BikeSelectionPanel::SetBikeSliderConfig(int bikeIndex) {
    // Runs before the tag is looked at, so even a panel without a stat tag gets a new catalogue.
    bikeConfig.emplace();
    const std::string& tag = gameObject().tag();
    std::vector<float>* shown = nullptr;
    std::vector<float> t;
    std::string key;
    if (tagHas(tag, kSpeedTag)) {
        t = bikeConfig->GetBikeSpeed(bikeIndex);
        key = keys::bikeSpeedKey(bikeIndex);
        shown = &speed;
    } else if (tagHas(tag, kBrakeTag)) {
        t = bikeConfig->GetBikeBrake(bikeIndex);
        key = keys::bikeBrakeKey(bikeIndex);
        shown = &brake;
    } else if (tagHas(tag, kHandlingTag)) {
        t = bikeConfig->GetBikeHandling(bikeIndex);
        key = keys::bikeHandlingKey(bikeIndex);
        shown = &handling;
    } else {
        return;
    }
    if (t.size() < keys::kTripleSize) {
        // Only outside damage leaves a short triple; the refresh is abandoned, bars untouched.
        const std::string what = "it holds " + std::to_string(t.size()) + " elements, 3 needed";
        eng::logger("progress")->error("stored array '{}' is damaged: {}", key, what);
        throw ArrayFormatError(key, what);
    }
    *shown = t;
    // The value is the scale itself: t[0] = 0.4 makes the green bar 0.4 wide.
    setBarWidth(green, t[0], "green");
    setBarWidth(yellow, t[1], "yellow");
    setBarWidth(red, t[2], "red");
}

void BikeSelectionPanel::setBarWidth(const eng::Ref<eng::GameObject>& bar, float width,
                                     const char* which) {
    // A missing bar is logged and skipped, so the other two are still set.
    if (!bar) {
        eng::logger("progress")->warn("stat panel '{}' has no {} bar", gameObject().name(), which);
        return;
    }
    auto& tr = bar->transform();
    glm::vec3 scale = tr.localScale();
    scale.x = width;
    tr.setLocalScale(scale);
}

// Passes on the catalogue's result; the bars keep their widths until SetBikeSliderConfig runs
// again.
bool BikeSelectionPanel::UpdateSpeed() {
    return catalogue().UpdateBikeSpeed(BIKESelection::BIKEIndex);
}
bool BikeSelectionPanel::UpdateBrake() {
    return catalogue().UpdateBikeBrake(BIKESelection::BIKEIndex);
}
bool BikeSelectionPanel::UpdateHandling() {
    return catalogue().UpdateBikeHandling(BIKESelection::BIKEIndex);
}

}  // namespace game
