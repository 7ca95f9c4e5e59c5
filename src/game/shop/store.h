#pragma once
// A marker of the item shop's scene object; it has no fields and no behaviour.

#include "engine/core/Component.h"

namespace game {

class store : public eng::Component {};

}  // namespace game
