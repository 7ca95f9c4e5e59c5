/*
 * Joins the renderer's scale to the settings store: applyStored() carries the saved value to the
 * renderer, and choose() goes the other way after setting it.
 */
#include "game/menus/RenderScaleSetting.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/render/RenderScale.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ProgressKeys.h"

#include <cmath>

namespace game {

void RenderScaleSetting::applyStored() {
    auto* store = eng::current<eng::SettingsStore>();
    const std::string key(keys::kRenderScale);
    // Asks whether a value exists at all, since reading would return the default and override the
    // platform's own scale.
    if (!store || !store->kindOf(key)) {
        eng::RenderScale::clearChoice();
        return;
    }
    // A value edited out of range is kept within what the renderer draws.
    eng::RenderScale::choose(store->getFloat(key, keys::kRenderScaleDefault));
}

void RenderScaleSetting::choose(float scale) {
    eng::RenderScale::choose(scale);
    if (auto* store = eng::current<eng::SettingsStore>()) {
        // Saves what the renderer reports after the choice, so the stored value matches the scale
        // in effect.
        store->setFloat(std::string(keys::kRenderScale), eng::RenderScale::current());
    } else {
        eng::logger("menu")->warn("settings: no store, {} not kept", keys::kRenderScale);
    }
}

float RenderScaleSetting::current() {
    return eng::RenderScale::current();
}

std::string RenderScaleSetting::text(float scale) {
    // Rounds to the nearest percent: 0.75 gives "75%" and 0.666 gives "67%".
    return std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%";
}

}  // namespace game
