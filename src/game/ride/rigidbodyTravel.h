#pragma once
// A marker kept on some vehicle templates; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class rigidbodyTravel : public eng::Component {};

}  // namespace game
