#pragma once
// Our own ad network for the offline game: it always fills after a short delay and serves ads
// for the game's own offers. A full-screen ad stays on screen until the viewer closes it; the
// close button appears after a few seconds, and a rewarded ad grants its reward once its
// countdown has run out. Banners are rectangles. Drawing is the UI's: this class only says what
// is on screen.

#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/SlotAd.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class HouseAdNetwork : public AdNetwork {
  public:
    static constexpr double kInitDelay = 0.2;         // real seconds until initialised
    static constexpr double kFillDelay = 0.5;         // real seconds until an ad is loaded
    static constexpr double kCloseButtonDelay = 3.0;  // seconds on screen before it can close
    static constexpr double kRewardedLength = 10.0;   // seconds to watch for the reward
    static constexpr int kDefaultBannerHeight = 50;   // dp, when the slot gives none

    // The full-screen ad on screen, for the UI to draw.
    struct Screen {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        double secondsLeft = 0;  // countdown to the close button, or to the reward
        bool closeButtonVisible = false;
        bool rewardEarned = false;
    };
    // A banner slot, for the UI to draw (dp, from the top-left corner).
    struct BannerState {
        std::string unitId;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool visible = false;
    };

    // Answers through `clock`.
    explicit HouseAdNetwork(ServiceClock& clock);
    // Banners still held afterwards no longer touch the clock, which goes with the network.
    ~HouseAdNetwork() override;

    // The screen's size in pixels and its dpi (for banner sizes).
    void setScreen(int widthPixels, int heightPixels, float dpi);

    void initialize(std::function<void()> done) override;
    void load(AdFormat format, const std::string& unitId, FullScreenLoad answer) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, int x,
                                             int y) override;

    // The full-screen ad on screen, or nullopt.
    std::optional<Screen> screen() const;
    // The banners on screen.
    std::vector<BannerState> banners() const;
    // The viewer pressed the close button; false when there is none to press.
    bool pressClose();
    // Ends the ad on screen at once (scripts): watched to the end grants the reward first.
    bool finishShownAd(bool watchedToEnd);

    // Used by the banners: the screen in dp.
    struct Metrics {
        int widthPixels = 1280;
        int heightPixels = 720;
        float dpi = 160;
    };
    // The banners made so far and still held.
    struct Shared {
        Metrics metrics;
        bool networkAlive = true;  // the network, and so its clock, still exists
        std::vector<std::weak_ptr<BannerState>> banners;
        // Gives `state` the dp size of `size` on this screen (full width, default height).
        void size(BannerState& state, BannerSize size) const;
    };

  private:
    ServiceClock& clock_;
    std::shared_ptr<AdSlot> slot_ = std::make_shared<AdSlot>();
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace eng
