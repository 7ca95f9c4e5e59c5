#pragma once
// The garage's list of its bike objects; it has no behaviour of its own.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class BikeStore : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<BikeStore>& b);

    std::vector<eng::Ref<eng::GameObject>> bikes;  // the bike objects, by index
};

}  // namespace game
