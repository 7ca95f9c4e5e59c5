/*
 * Answers ad requests from the script fields, taking the answer and the delay at the moment of
 * each request. A filled full-screen load builds a SlotAd on the one shared slot, through which
 * the ad on screen is later found, closed or rewarded. Banners are separate views that keep a
 * reference to the network and share one counter of visible banners. With a delay of zero or less,
 * callbacks run before the requesting call returns.
 */
#include "engine/services/ScriptedAdNetwork.h"

namespace eng {

namespace {

// Fail takes the default branch. Fill and Never would too, but the callers handle those before
// asking for a text.
std::string errorOf(ScriptedAdNetwork::Answer a) {
    switch (a) {
        case ScriptedAdNetwork::Answer::NoFill:
            return "no fill";
        case ScriptedAdNetwork::Answer::Offline:
            return "network error: offline";
        default:
            return "internal error";
    }
}

// A scripted banner: answers its loads as the network's script says.
class ScriptedBanner : public BannerView {
  public:
    ScriptedBanner(ScriptedAdNetwork& network, std::shared_ptr<ScriptedAdNetwork::Shared> shared,
                   BannerSize size)
        : network_(network),
          shared_(std::move(shared)),
          size_(size),
          life_(std::make_shared<int>(0)) {}
    ~ScriptedBanner() override { release(); }

    void load(BannerEvents events) override {
        if (released_) return;
        // Only the latest events are kept, so an answer still pending from an earlier load reports
        // to these.
        events_ = std::move(events);
        const auto answer = network_.answer;
        if (answer == ScriptedAdNetwork::Answer::Never) return;
        std::weak_ptr<int> life = life_;
        // Offline ignores the scripted delay: with a delay of 2, NoFill answers after two seconds
        // but Offline answers inside load().
        const double delay = answer == ScriptedAdNetwork::Answer::Offline ? 0 : network_.delay;
        network_.answerAfter(delay, [this, life, answer] {
            // The token must be tested first: once the banner is destroyed, `this` dangles and
            // released_ can no longer be read.
            if (life.expired() || released_) return;
            if (answer == ScriptedAdNetwork::Answer::Fill) {
                loaded_ = true;
                // The callback is copied before it runs because it may release the banner, which
                // clears events_ and would destroy the function in the middle of its call.
                if (auto loaded = events_.loaded) loaded();
            } else {
                if (auto failed = events_.failed) failed(errorOf(answer));
            }
        });
    }
    // A call before the load has filled is dropped, not remembered. The visible_ test keeps each
    // banner to one count in the shared counter.
    void show() override {
        if (released_ || !loaded_ || visible_) return;
        visible_ = true;
        ++shared_->visibleBanners;
    }
    void place(BannerSize size, int x, int y) override {
        if (released_) return;
        size_ = size;
        network_.lastBannerSize = size;
        network_.lastBannerX = x;
        network_.lastBannerY = y;
    }
    void hide() override {
        if (!visible_) return;
        visible_ = false;
        --shared_->visibleBanners;
    }
    // Hiding comes first so that a visible banner leaves the counter. The counter is jointly owned
    // and the network is not touched, so this also works from the destructor after the network is
    // gone.
    void release() override {
        if (released_) return;
        hide();
        released_ = true;
        events_ = {};
    }
    float heightPixels() const override {
        return loaded_ ? static_cast<float>(size_.height) * network_.bannerPixelsPerDp : 0;
    }
    float widthPixels() const override {
        // The full-width marker is not a real width, so it is measured as 360 dp: at 2 pixels per
        // dp a loaded banner reports 720.
        const int w = size_.width == BannerSize::kFullWidth ? 360 : size_.width;
        return loaded_ ? static_cast<float>(w) * network_.bannerPixelsPerDp : 0;
    }

  private:
    ScriptedAdNetwork& network_;
    std::shared_ptr<ScriptedAdNetwork::Shared> shared_;
    BannerSize size_;
    std::shared_ptr<int> life_;  // pending answers check it: none after the banner is gone
    BannerEvents events_;
    bool loaded_ = false;
    bool visible_ = false;
    bool released_ = false;
};

}  // namespace

ScriptedAdNetwork::ScriptedAdNetwork(ServiceClock& clock) : clock_(clock) {}

int ScriptedAdNetwork::loads(AdFormat format) const {
    auto it = loads_.find(format);
    return it == loads_.end() ? 0 : it->second;
}

bool ScriptedAdNetwork::closeShownAd() {
    auto ad = shownAd();
    return ad && ad->close();
}

bool ScriptedAdNetwork::rewardShownAd() {
    // The local pointer keeps the ad alive from the reward to the close, even if granting the
    // reward makes its owner let go of it.
    auto ad = shownAd();
    if (!ad) return false;
    ad->grantReward();
    return ad->close();
}

int ScriptedAdNetwork::visibleBanners() const {
    return shared_->visibleBanners;
}

void ScriptedAdNetwork::answerAfter(double seconds, std::function<void()> f) {
    if (seconds <= 0) {
        f();
    } else {
        clock_.after(seconds, std::move(f));
    }
}

void ScriptedAdNetwork::initialize(std::function<void()> done) {
    ++initializeCalls;
    if (!initAnswers) return;
    answerAfter(initDelay, [done = std::move(done)] {
        if (done) done();
    });
}

void ScriptedAdNetwork::load(AdFormat format, const std::string& unitId, FullScreenLoad answer) {
    // Counted before the answer is chosen, so loads that never answer are included.
    ++loads_[format];
    const Answer a = this->answer;
    if (a == Answer::Never) return;
    std::shared_ptr<SlotAd> ad;
    if (a == Answer::Fill) {
        // The ad is built and given its show flags now, not when the answer arrives, so script
        // changes during the delay do not reach it. Its time function reads this network's clock
        // and must not be called after the network is gone.
        ad = std::make_shared<SlotAd>(format, unitId, slot_, [this] { return clock_.now(); });
        ad->cannotShow = cannotShow;
        ad->failToShow = failToShow;
    }
    const double wait = a == Answer::Offline ? 0 : delay;
    answerAfter(wait, [a, ad, answer = std::move(answer)] {
        if (ad) {
            if (answer.loaded) answer.loaded(ad);
        } else if (answer.failed) {
            answer.failed(errorOf(a));
        }
    });
}

std::shared_ptr<BannerView> ScriptedAdNetwork::createBanner(const std::string& unitId,
                                                            BannerSize size, int x, int y) {
    (void)unitId;
    // The count goes up once for each view made, not in the view's own load().
    ++loads_[AdFormat::Banner];
    lastBannerSize = size;
    lastBannerX = x;
    lastBannerY = y;
    return std::make_shared<ScriptedBanner>(*this, shared_, size);
}

}  // namespace eng
