#pragma once
// The logo splash: the logo fades in over a second and the menu scene opens two seconds after
// the splash starts, or at once while the player holds the pointer; holding the back key quits.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class SpalshScreen : public eng::Component {
  public:
    // The scene it opens.
    static constexpr const char* kMenuScene = "MainMenu";
    // Seconds before the menu opens by itself.
    static constexpr double kShowSeconds = 2.0;
    // Seconds the logo takes to fade in.
    static constexpr double kFadeSeconds = 1.0;

    // The names scripts and timers use.
    static void bind(eng::Binder<SpalshScreen>& b);

    eng::Ref<eng::GameObject> logo;  // the logo object; every graphic in it fades in

    // Schedules the menu, fades the logo in and keeps the screen awake.
    void start() override;
    // The pointer opens the menu at once; the back key quits.
    void update() override;
    // Opens the menu scene at once.
    void loadMenuLevel();
};

}  // namespace game
