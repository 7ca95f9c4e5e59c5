#pragma once
// Headset mode in the ride scene. When the scene is created it reads the stored "VR" switch and
// shows either the normal set (the normal camera, the HUD and the on-screen drive controls) or
// the headset set (the stereo camera rig and the headset canvases), and it sets the UI input
// handlers for that mode. While a headset run is paused it swaps back to the normal set so the
// pause menu can be worked with the pointer, and at the end of a headset run it shows the run-over
// panel.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class vrConfig : public eng::Component {
  public:
    // How much the game slows once the headset run-over panel is up.
    static constexpr float kFailTimeScale = 0.9f;
    // Seconds of game time between the level-up panel and the scene's reload.
    static constexpr double kLevelUpDelay = 3.0;

    // The names scripts use.
    static void bind(eng::Binder<vrConfig>& b);

    // ---- set in the scene ----
    eng::Ref<eng::GameObject> vrCamera;            // the headset rig, switched as a whole
    eng::Ref<eng::GameObject> normalCamera;        // carries the normal ride camera
    eng::Ref<eng::GameObject> normalUI;            // the normal HUD
    eng::Ref<eng::GameObject> normalControls;      // the on-screen drive controls
    eng::Ref<eng::GameObject> normalFrontTexture;  // an overlay used only in normal mode
    eng::Ref<eng::GameObject> vrUI;                // the headset canvases
    eng::Ref<eng::GameObject> vrLevelFailobj;      // the headset run-over panel
    eng::Ref<eng::GameObject> vrLevelUpobj;        // the headset level-up panel

    // ---- found when created ----
    eng::Ref<eng::GameObject> eventSystem;  // the object of the scene's UI input dispatcher

    // Finds the dispatcher and sets up the scene for the stored mode.
    void awake() override;

    // True while a headset run is paused: the normal set with the pointer; false on resume:
    // the headset set with the gaze.
    void setNormalCanvasonPause(bool pause);
    // The same for callers by name: non-zero pauses.
    void setNormalCanvasonPauseValue(float pause);
    // Shows the run-over panel at the end of a headset run; the game goes on slightly slowed.
    void vrLevelFail();
    // Shows the level-up panel and reloads the scene a little later.
    void vrLevelUP();

  private:
    void headsetSet(bool on);
    eng::Routine reloadLater();
};

}  // namespace game
