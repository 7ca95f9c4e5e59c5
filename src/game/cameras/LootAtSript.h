#pragma once
// Turns an object toward whichever of its bikes is active (the last active one in the list).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

class LootAtSript : public eng::Component {
  public:
    // The names scripts use (none yet).
    static void bind(eng::Binder<LootAtSript>& b) { (void)b; }

    std::vector<eng::Ref<eng::GameObject>> Bike;  // the bikes looked at, in order

    // Looks at the last active bike.
    void update() override;
};

}  // namespace game
