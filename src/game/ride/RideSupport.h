#pragma once
// Small helpers the ride's components share.

#include "engine/core/Current.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/storage/SettingsStore.h"

#include <string>

namespace game::ride {

// The ride's log.
inline auto rideLog() {
    return eng::logger("ride");
}

// A stored whole number, or `def` when there is no store or no such key.
inline int settingInt(const char* key, int def) {
    auto* store = eng::current<eng::SettingsStore>();
    return store ? store->getInt(key, def) : def;
}

// The name of a referenced object, empty when there is none.
inline std::string nameOf(const eng::Ref<eng::GameObject>& ref) {
    return ref ? ref->name() : std::string();
}

}  // namespace game::ride
