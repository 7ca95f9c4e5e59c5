#pragma once
// Keeps an object level with the camera along the road (scenery that must never be passed).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

class TranslatewithCam : public eng::Component {
  public:
    // The names scripts use.
    static void bind(eng::Binder<TranslatewithCam>& b);

    eng::Ref<eng::GameObject> cam;  // the camera object followed
    int offset = 0;                 // distance kept ahead of the camera along the road

    // Moves level with the camera along the road.
    void update() override;
};

}  // namespace game
