#pragma once
// The boot loading bar: fills in four seconds with a percentage label ("00%" .. "100%"), then
// loads the next scene in the background. Once the ad manager's app-open step is over, the bar
// is hidden for as long as the load still runs; the new scene replaces the boot scene as soon as
// it has loaded, whether or not the app-open step has ended.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <string>

namespace game {

class LoadingSplash : public eng::Component {
  public:
    // How much of the bar fills each second.
    static constexpr float kFillPerSecond = 0.25f;
    // The bar value at which the load starts (the label reads "99%").
    static constexpr float kLoadAt = 0.99f;

    // The names scripts use.
    static void bind(eng::Binder<LoadingSplash>& b);

    // The label text of a bar value: the percentage truncated, at least two digits, then "%".
    static std::string percentText(float barValue);

    // ---- fields ----
    eng::Ref<eng::Slider> slider;      // the bar, 0..1
    eng::Ref<eng::Label> progresstxt;  // the percentage label
    std::string loadscene;             // the scene loaded after the boot (a scene setting)
    bool once = false;                 // the load has been started

    // Empties the bar.
    void start() override;
    // Fills the bar, shows the percentage and starts the load when the bar is nearly full.
    void update() override;
    // Shows the splash's own object (bound for the scene; no code calls it).
    void loadNextScene();

    // The load: in the background, hiding the bar once the app-open step is over.
    eng::Routine LoadScene();

    // The background load once started (null before).
    const std::shared_ptr<eng::SceneLoad>& pendingLoad() const { return load_; }

  private:
    float bar() const;
    void setBar(float value);
    std::shared_ptr<eng::SceneLoad> load_;
};

}  // namespace game
