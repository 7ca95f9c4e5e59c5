#pragma once
// The settings store that saved progress lives in, as the progress code reaches it.

#include "engine/storage/SettingsStore.h"

namespace game {

// The program's current settings store. When the app has set none (a tool or test that forgot),
// logs once and hands out a store kept in memory for this run, so progress code never crashes.
eng::SettingsStore& progressStore();

}  // namespace game
