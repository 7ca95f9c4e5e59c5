#pragma once
// The rider bike's state.

#include <cstdint>

namespace game {

// Live or crashed; a crashed bike never comes back to life (a new run makes a new bike).
enum class playerstates : std::int32_t { playerLive = 0, Playerdead = 1 };

}  // namespace game
