#pragma once
// The free-coins panel: watching a rewarded video to the end credits 1000 coins. Opened by the
// scene's own wiring (activating its object), it closes itself through its close button. While
// the video loads both buttons are locked; after an outcome only the close button works.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class RewardVideoPanel : public eng::Component {
  public:
    // Coins one watched video earns.
    static constexpr int kRewardCoins = 1000;

    // The names scripts use.
    static void bind(eng::Binder<RewardVideoPanel>& b);

    // ---- set in the scene ----
    eng::Ref<eng::Button> BtnClose;      // the close button
    eng::Ref<eng::Label> closeButton;    // its label
    eng::Ref<eng::Button> BtnVideo;      // starts the video; may carry an AttentionPulse
    eng::Ref<eng::Label> text;           // the headline
    eng::Ref<eng::Label> infotext;       // the hint under it
    eng::Ref<eng::GameObject> animator;  // shown while the video loads

    // Gets ready and wires the two buttons.
    void onEnable() override;

    // The ad manager's answers to a video request.
    void OnFailed();
    void OnRewarded();
    // Deactivates `go` (for UI buttons).
    void Done(eng::GameObject& go);

  private:
    void close();
    void playVideo();
    void setPulse(bool on);
};

}  // namespace game
