#pragma once
// Marks a roadside prop; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class sideStaticObjects : public eng::Component {};

}  // namespace game
