/*
 * Turns one random draw into an environment number and switches on the roadside set, backdrop and
 * sky that share it. start() draws and looks the draw up in randArray, then apply() checks and
 * shows the result. The last draw is class-wide, so the next scene start can compare with it.
 */
#include "game/ride/GenerateRM.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"

namespace game {

std::int32_t GenerateRM::currentRM = 0;
std::int32_t GenerateRM::lastRandom = 0;
std::int32_t GenerateRM::forcedVariant = -1;

void GenerateRM::bind(eng::Binder<GenerateRM>& b) {
    b.value("currentRM", &currentRM);
    b.value("lastRandom", &lastRandom);
    b.value("forcedVariant", &forcedVariant);
    b.value("index", &GenerateRM::index);
}

GenerateRM::GenerateRM()
    : randArray{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 2, 1, 2, 3, 4, 0, 1, 2, 3, 4} {}

void GenerateRM::start() {
    if (forcedVariant >= 0) {
        apply(forcedVariant);
        return;
    }
    index = host().random().range(0, 23);
    if (index == lastRandom) {
        // One re-draw only, over a range set by the number of roadside sets.
        index = host().random().range(0, static_cast<int>(RMS.size()) - 2);
    }
    lastRandom = index;
    // The second draw's range grows with RMS, so with 30 sets a draw of 27 would pass the table's
    // 25 entries.
    if (index < 0 || index >= static_cast<int>(randArray.size())) {
        eng::logger("road")->error("environment draw {} is outside the table", index);
        return;
    }
    // Draws 7 and 15 both give environment 2.
    apply(randArray[static_cast<std::size_t>(index)]);
}

void GenerateRM::apply(int v) {
    const auto n = static_cast<std::size_t>(v);
    // All three lists are checked before anything changes, so a bad number leaves currentRM and
    // the sky as they were.
    if (v < 0 || n >= RMS.size() || n >= skyboxPlane.size() || n >= skies.size()) {
        eng::logger("road")->error("environment {} is not in the scene ({} sets)", v, RMS.size());
        return;
    }
    if (auto* set = RMS[n].get()) set->setActive(true);
    if (auto* sky = skyboxPlane[n].get()) sky->setActive(true);
    currentRM = v;
    eng::logger("road")->info("currentRM{}", v);
    auto& look = eng::RenderSettings::current();
    look.skybox = skies[n];
    look.refreshAmbientFromSky();
}

}  // namespace game
