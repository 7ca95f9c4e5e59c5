#pragma once
// Whether the game is in headset mode: the stored "VR" switch reads exactly 1. Any other value,
// a missing key or no store at all is the normal screen mode. A few rules ask instead whether
// the switch is 0 (the ride's banner, the steering, the headset set-up's UI handler); they read
// the stored value here too.

#include "engine/core/Current.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

// The stored "VR" switch as it is (0 when missing or when there is no store).
inline int storedHeadsetSwitch() {
    const auto* store = eng::current<eng::SettingsStore>();
    return store ? store->getInt(keys::kVr, keys::kVrDefault) : keys::kVrDefault;
}

// True in headset mode (the stored "VR" switch is 1).
inline bool headsetModeOn() {
    return storedHeadsetSwitch() == 1;
}

}  // namespace game
