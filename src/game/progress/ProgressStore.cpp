/*
 * Returns the current settings store, looked up afresh on each call, or a static fallback built on
 * the first call that finds none.
 */
#include "game/progress/ProgressStore.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"

namespace game {

eng::SettingsStore& progressStore() {
    if (auto* store = eng::current<eng::SettingsStore>()) return *store;
    static eng::SettingsStore fallback = [] {
        eng::logger("progress")->error("no settings store set; progress is kept in memory only");
        return eng::SettingsStore::inMemory();
    }();
    return fallback;
}

}  // namespace game
