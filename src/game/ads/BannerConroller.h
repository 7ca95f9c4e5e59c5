#pragma once
// The ride scene's banner: puts an adaptive banner into a marked place of the HUD and takes it
// away again. Taking it away holds the banner until 10 s have passed since it was shown (or since
// the previous hide, whichever is later), covering the wait with an overlay that shows a progress
// bar and a percentage; only then does the caller go on. All waits run on the real-time clock,
// so the hold runs while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/AdRect.h"
#include "game/ads/LabelView.h"
#include "game/ads/ProgressView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Where the banner goes; nothing reads it (place and size come from `Banner1`).
enum class BannerType { TOP = 0, BOTTOM = 1, TOP_BOTTOM = 2 };

class BannerConroller : public eng::Component {
  public:
    // The names scripts read.
    static void bind(eng::Binder<BannerConroller>& b);

    // ---- settings (set in the scene) ----
    std::shared_ptr<AdRect> Banner1;              // the banner's place and size
    eng::Ref<eng::GameObject> AdLoader;           // the overlay shown while the banner is held
    std::shared_ptr<ProgressView> LoadingSlider;  // the overlay's progress bar; required
    std::shared_ptr<LabelView> SliderText;        // the overlay's percentage; optional
    BannerType bannerType = BannerType::TOP;

    // ---- class-wide constants ----
    static float BannerTimeLong;   // 10 s
    static float BannerTimeShort;  // 2 s

    // ---- state ----
    // Real-time stamps: [0] the latest banner answer, [1] the latest completed hide.
    std::vector<float> TimeAdShownAt = {0, 0};
    bool AnyRequestServed = false;  // the ad manager answered the current request
    bool adsRequested = false;      // a banner was requested since the latest hide
    float targetTime = 0;           // the real time after which the current hide may complete
    float timeDif = 0;              // the hold length of the current hide

    // Hides the overlay.
    void start() override;

    // Switches off the placeholder image, then requests a banner.
    void ShowAdsOnDemand();
    // Requests a banner for Banner1 and resets the overlay's progress.
    void ShowAds();
    // Disables the rectangle's image, if it has one.
    static void DisableImg(AdRect* rectangle);
    // The ad manager's answer to a banner request.
    void BannerShownOrFailed_1(bool adShown);
    // Starts the hold-and-hide routine; `callback` runs once the banner is gone.
    void HideAds(std::function<void()> callback, bool ShortDuration);
    // The hold-and-hide routine, for callers that start it themselves.
    eng::Routine HideAdsAsync(std::function<void()> callback, bool ShortDuration);
    // Hides the banner at once: no hold, no overlay, no callback.
    void HideAdsFromUI(bool ShortDuration);

    // The percentage text of a progress value: "00%", "07%", "42%", "100%".
    static std::string percentText(float value);

  private:
    double now() const;
    void showProgress(float value);
};

}  // namespace game
