/*
 * Simulates an ad network on the service clock: loads are answered after a delay, and what is on
 * screen is worked out on request from the time an ad was shown. Full-screen ads share one slot,
 * which screen(), pressClose() and finishShownAd() look at. Banners work through state shared
 * between the view and the network, where the view owns its rectangle and the network only watches
 * it.
 */
#include "engine/services/HouseAdNetwork.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

namespace {

// A house banner: loads after the fill delay, then is a rectangle that may be visible.
class HouseBanner : public BannerView {
  public:
    HouseBanner(ServiceClock& clock, std::shared_ptr<HouseAdNetwork::Shared> shared,
                std::shared_ptr<HouseAdNetwork::BannerState> state)
        : clock_(clock), shared_(std::move(shared)), state_(std::move(state)) {}
    ~HouseBanner() override { release(); }

    void load(BannerEvents events) override {
        if (released_) return;
        // A second load replaces the first, so only the latest events get an answer.
        clock_.cancel(pendingLoad_);
        events_ = std::move(events);
        pendingLoad_ = clock_.after(HouseAdNetwork::kFillDelay, [this] {
            loaded_ = true;
            // Called through a copy, because the callback may release this banner, and release()
            // resets events_ while the function would still be running.
            if (auto loaded = events_.loaded) loaded();
        });
    }
    void show() override {
        // A show() before the load has finished is not remembered; the holder has to call it again
        // once loaded.
        if (!released_ && loaded_) state_->visible = true;
    }
    void hide() override {
        if (!released_) state_->visible = false;
    }
    void place(BannerSize size, int x, int y) override {
        if (released_) return;
        shared_->size(*state_, size);
        state_->x = x;
        state_->y = y;
    }
    void release() override {
        if (released_) return;
        released_ = true;
        // A banner kept across loads by its holder may outlive the services at exit.
        if (shared_->networkAlive) clock_.cancel(pendingLoad_);
        state_->visible = false;
        events_ = {};
    }
    float heightPixels() const override { return loaded_ ? toPixels(state_->height) : 0; }
    float widthPixels() const override { return loaded_ ? toPixels(state_->width) : 0; }

  private:
    float toPixels(int dp) const {
        const float dpi = shared_->metrics.dpi;
        // The 50 dp default height at 320 dpi gives 50 * 320 / 160 = 100 pixels. A dpi below 1
        // counts as 160, as it does in Shared::size.
        return dpi < 1 ? static_cast<float>(dp) : static_cast<float>(dp) * dpi / 160.0f;
    }

    ServiceClock& clock_;
    std::shared_ptr<HouseAdNetwork::Shared> shared_;
    std::shared_ptr<HouseAdNetwork::BannerState> state_;
    BannerEvents events_;
    ServiceClock::CallId pendingLoad_ = 0;
    bool loaded_ = false;
    bool released_ = false;
};

}  // namespace

HouseAdNetwork::HouseAdNetwork(ServiceClock& clock) : clock_(clock) {}

HouseAdNetwork::~HouseAdNetwork() {
    // The banners co-own shared_, so they can still read this flag after the network is gone.
    shared_->networkAlive = false;
}

void HouseAdNetwork::Shared::size(BannerState& state, BannerSize size) const {
    const float scale = metrics.dpi < 1 ? 1.0f : metrics.dpi / 160.0f;
    // A full-width banner on a 1280 pixel screen at 320 dpi has scale 2 and becomes 640 dp wide;
    // fractions are cut off.
    state.width = size.width == BannerSize::kFullWidth
                      ? static_cast<int>(static_cast<float>(metrics.widthPixels) / scale)
                      : size.width;
    state.height = size.height > 0 ? size.height : kDefaultBannerHeight;
}

void HouseAdNetwork::setScreen(int widthPixels, int heightPixels, float dpi) {
    // Existing banners keep their dp size until their next place(), which measures them against
    // the new screen.
    shared_->metrics = {widthPixels, heightPixels, dpi};
}

void HouseAdNetwork::initialize(std::function<void()> done) {
    clock_.after(kInitDelay, [done = std::move(done)] {
        logger("services")->info("house ads: initialised");
        if (done) done();
    });
}

void HouseAdNetwork::load(AdFormat format, const std::string& unitId, FullScreenLoad answer) {
    if (format == AdFormat::Banner) {
        clock_.after(0, [answer = std::move(answer)] {
            if (answer.failed) answer.failed("banners load through createBanner");
        });
        return;
    }
    auto ad = std::make_shared<SlotAd>(format, unitId, slot_, [this] { return clock_.now(); });
    if (format == AdFormat::Rewarded) {
        ad->onShown = [this](SlotAd& shown) {
            // Held weakly so the countdown does not keep the ad alive; if the ad is gone after the
            // ten seconds, nothing is granted.
            std::weak_ptr<SlotAd> weak = shown.shared_from_this();
            clock_.after(kRewardedLength, [weak] {
                if (auto a = weak.lock()) a->grantReward();
            });
        };
    }
    // The closure owns the ad until the answer hands it over; with no loaded callback the ad is
    // simply dropped.
    clock_.after(kFillDelay, [ad, answer = std::move(answer)] {
        if (answer.loaded) answer.loaded(ad);
    });
}

std::shared_ptr<BannerView> HouseAdNetwork::createBanner(const std::string& unitId, BannerSize size,
                                                         int x, int y) {
    auto state = std::make_shared<BannerState>();
    state->unitId = unitId;
    state->x = x;
    state->y = y;
    shared_->size(*state, size);
    // Entries of dropped banners are removed only here, so the list does not grow with each new
    // banner; banners() skips those left in between.
    std::erase_if(shared_->banners, [](const auto& w) { return w.expired(); });
    shared_->banners.push_back(state);
    return std::make_shared<HouseBanner>(clock_, shared_, state);
}

std::optional<HouseAdNetwork::Screen> HouseAdNetwork::screen() const {
    auto ad = slot_->onScreen.lock();
    if (!ad) return std::nullopt;
    Screen s;
    s.format = ad->format();
    s.unitId = ad->unitId();
    const double onScreen = clock_.now() - ad->shownAt();
    // A rewarded ad four seconds in has 10 - 4 = 6 seconds left and already shows its close
    // button; an interstitial one second in has 3 - 1 = 2 left.
    const double length = ad->format() == AdFormat::Rewarded ? kRewardedLength : kCloseButtonDelay;
    s.secondsLeft = std::max(0.0, length - onScreen);
    // The small margin absorbs rounding in the clock's sums, so 2.9999999999 seconds counts as the
    // full three.
    s.closeButtonVisible = onScreen + 1e-9 >= kCloseButtonDelay;
    s.rewardEarned = ad->rewardEarned();
    return s;
}

std::vector<HouseAdNetwork::BannerState> HouseAdNetwork::banners() const {
    std::vector<BannerState> out;
    for (const auto& w : shared_->banners) {
        if (auto b = w.lock(); b && b->visible) out.push_back(*b);
    }
    return out;
}

bool HouseAdNetwork::pressClose() {
    auto s = screen();
    if (!s || !s->closeButtonVisible) return false;
    // Closing adds no reward: a rewarded ad closed after five seconds ends without one.
    return finishShownAd(false);
}

bool HouseAdNetwork::finishShownAd(bool watchedToEnd) {
    auto ad = slot_->onScreen.lock();
    if (!ad) return false;
    // This path ignores the close button's delay, so a script can end an ad, and earn its reward,
    // right after it appears.
    if (watchedToEnd) ad->grantReward();
    return ad->close();
}

}  // namespace eng
