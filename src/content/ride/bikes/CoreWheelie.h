#pragma once
// Shows the rear anchor's pitch (the nitrous wheelie) on the leaning bike body. The bike control
// sets the body's world rotation to the lean alone every frame, which hides any pitch of the
// anchor above it; this component sits on the body's child that carries the model and gives it
// the anchor's turn back while the bike is live. Once the bike has crashed the body follows the
// anchor's fall-down turns by itself, and the child stays straight.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {
class playerBIKEControl;
}  // namespace game

namespace content {

class CoreWheelie : public eng::Component {
  public:
    eng::Ref<eng::GameObject> anchor;        // the rear anchor whose pitch is shown
    eng::Ref<game::playerBIKEControl> bike;  // the bike whose state decides

    // Copies the anchor's turn (relative to the bike's root) after the bike has moved it.
    void lateUpdate() override;
};

}  // namespace content
