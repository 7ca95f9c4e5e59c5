#pragma once
// A needle turned by the vertical speed of this object's rigid body (taken as degrees).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class rigidSpeed : public eng::Component {
  public:
    // Turns the needle.
    void update() override;

    eng::Ref<eng::GameObject> needle;  // the needle (set in the scene)
};

}  // namespace game
