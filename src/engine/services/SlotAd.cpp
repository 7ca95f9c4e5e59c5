/*
 * Moves a full-screen ad from Loaded through Shown to Done, while release() can end it from any
 * state. Ads sharing an AdSlot find each other through its weak pointer, so an ad destroyed on
 * screen frees the slot by itself. State changes come before the callbacks, which may therefore
 * call back into the ad.
 */
#include "engine/services/SlotAd.h"

namespace eng {

SlotAd::SlotAd(AdFormat format, std::string unitId, std::shared_ptr<AdSlot> slot,
               std::function<double()> clock)
    : format_(format),
      unitId_(std::move(unitId)),
      slot_(std::move(slot)),
      clock_(std::move(clock)) {}

void SlotAd::show(FullScreenAdEvents events) {
    auto self = shared_from_this();  // a callback may drop the last other owner
    std::string error;
    if (state_ != State::Loaded) {
        error = "the ad was already shown or released";
    } else if (failToShow || cannotShow) {
        error = "the ad cannot be shown";
    } else if (auto other = slot_->onScreen.lock(); other && other.get() != this) {
        error = "another ad is on screen";
    }
    if (!error.empty()) {
        // Failing uses up a loaded ad, but a second show() on a visible one leaves it Shown with
        // its first events intact.
        if (state_ == State::Loaded) state_ = State::Done;
        if (events.failedToShow) events.failedToShow(error);
        return;
    }
    events_ = std::move(events);
    state_ = State::Shown;
    shownAt_ = clock_ ? clock_() : 0;
    slot_->onScreen = self;
    // Calls a copy, since release() inside the callback empties events_. The callback may also
    // close the ad, hence the second state check.
    if (auto opened = events_.opened) opened();
    if (state_ == State::Shown && onShown) onShown(*this);
}

void SlotAd::release() {
    if (state_ == State::Released) return;
    if (slot_->onScreen.lock().get() == this) slot_->onScreen.reset();
    state_ = State::Released;
    events_ = {};
    onShown = nullptr;
}

void SlotAd::grantReward() {
    if (state_ != State::Shown || format_ != AdFormat::Rewarded || rewarded_) return;
    rewarded_ = true;
    auto self = shared_from_this();
    if (auto reward = events_.rewardEarned) reward();
}

bool SlotAd::close() {
    if (state_ != State::Shown) return false;
    auto self = shared_from_this();
    state_ = State::Done;
    if (slot_->onScreen.lock().get() == this) slot_->onScreen.reset();
    if (auto closed = events_.closed) closed();
    return true;
}

}  // namespace eng
