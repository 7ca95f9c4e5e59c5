#pragma once
// Escape or the pad's B on a 3D stage screen (the item shop, the coin packs, the promotion) does
// what its BACK button does. Those screens answer pointer rays only, so a player on the keyboard
// or a pad who opened one was stuck on it. The key counts only when it went down while the
// stage was in front, so the release of a back key pressed on another screen does not leave.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <functional>

namespace content::menu {

class StageBackKey : public eng::Component {
  public:
    eng::Ref<eng::Camera> camera;  // the stage's camera: the stage is in front while it draws
    std::function<void()> back;    // what the stage's BACK button does

    void onEnable() override;
    void update() override;

  private:
    bool armed_ = false;
};

}  // namespace content::menu
