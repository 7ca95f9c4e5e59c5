#pragma once
// A full-screen ad of our own networks (house ads and the scripted double). It owns the rules
// that make the network's promises hold: one ad on screen at a time, opened then exactly one of
// closed / failed to show, the reward at most once, and nothing after release.

#include "engine/services/AdNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class SlotAd;

// The full-screen slot a network draws into: which ad is on screen.
struct AdSlot {
    std::weak_ptr<SlotAd> onScreen;
};

class SlotAd : public FullScreenAd, public std::enable_shared_from_this<SlotAd> {
  public:
    // Where the ad stands.
    enum class State { Loaded, Shown, Done, Released };

    // An ad of `format` from `unitId`, drawn into `slot`; `clock` tells the time of a show.
    SlotAd(AdFormat format, std::string unitId, std::shared_ptr<AdSlot> slot,
           std::function<double()> clock);

    AdFormat format() const override { return format_; }
    bool canShow() const override { return state_ == State::Loaded && !cannotShow; }
    void show(FullScreenAdEvents events) override;
    void release() override;

    // The viewer watched to the end: a rewarded ad grants its reward (once).
    void grantReward();
    // The viewer closed the ad; true when it was on screen.
    bool close();

    // Where the ad stands.
    State state() const { return state_; }
    // The unit the ad came from.
    const std::string& unitId() const { return unitId_; }
    // The clock value when it was shown.
    double shownAt() const { return shownAt_; }
    // Whether the reward has been granted.
    bool rewardEarned() const { return rewarded_; }

    // Set by the network: canShow() answers false.
    bool cannotShow = false;
    // Set by the network: the next show fails.
    bool failToShow = false;
    // Set by the network: called once the ad is on screen.
    std::function<void(SlotAd&)> onShown;

  private:
    AdFormat format_;
    std::string unitId_;
    std::shared_ptr<AdSlot> slot_;
    std::function<double()> clock_;
    FullScreenAdEvents events_;
    State state_ = State::Loaded;
    double shownAt_ = 0;
    bool rewarded_ = false;
};

}  // namespace eng
