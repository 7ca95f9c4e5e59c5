#pragma once
// The ad network double of tests and scripts: every answer is set beforehand. Loads fill, find
// no fill, fail, never answer or fail as offline, at once or after a delay; a shown ad stays on
// screen until the test closes it or lets it be watched to the end.

#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/SlotAd.h"

#include <map>
#include <memory>
#include <string>

namespace eng {

class ScriptedAdNetwork : public AdNetwork {
  public:
    // How loads (and banner loads) are answered.
    enum class Answer { Fill, NoFill, Fail, Never, Offline };

    // Answers through `clock`.
    explicit ScriptedAdNetwork(ServiceClock& clock);

    // ---- the script ----
    Answer answer = Answer::Fill;  // how loads are answered
    double delay = 0;              // real seconds before a load answers (0: at once)
    bool initAnswers = true;       // false: initialize() never answers
    double initDelay = 0;          // real seconds before initialize() answers (0: at once)
    bool cannotShow = false;       // loaded ads say they cannot be shown
    bool failToShow = false;       // showing a loaded ad fails
    float bannerPixelsPerDp = 1;   // a loaded banner's pixel size per dp

    // ---- what happened ----
    // Loads asked for, by format (banner loads included).
    int loads(AdFormat format) const;
    // Calls of initialize().
    int initializeCalls = 0;
    // The full-screen ad on screen, or null.
    std::shared_ptr<SlotAd> shownAd() const { return slot_->onScreen.lock(); }
    // Closes the ad on screen (before any reward); false when none is shown.
    bool closeShownAd();
    // Lets the ad on screen be watched to the end (reward, then close); false when none.
    bool rewardShownAd();
    // Banners on screen now.
    int visibleBanners() const;
    // The size and place asked for by the latest banner (made or moved).
    BannerSize lastBannerSize;
    int lastBannerX = 0;
    int lastBannerY = 0;

    void initialize(std::function<void()> done) override;
    void load(AdFormat format, const std::string& unitId, FullScreenLoad answer) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size, int x,
                                             int y) override;

    // Runs `f` now (no delay) or after `seconds` on the clock.
    void answerAfter(double seconds, std::function<void()> f);
    // Used by the banners: counts banners on screen.
    struct Shared {
        int visibleBanners = 0;
    };

  private:
    ServiceClock& clock_;
    std::shared_ptr<AdSlot> slot_ = std::make_shared<AdSlot>();
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::map<AdFormat, int> loads_;
};

}  // namespace eng
