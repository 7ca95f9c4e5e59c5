/*
 * Holds deferred calls in a list and, on each update, moves the due ones to a local list and runs
 * them from there. Callbacks may therefore schedule or cancel calls while the pass is going on.
 */
#include "engine/services/ServiceClock.h"

#include <algorithm>

namespace eng {

ServiceClock::ServiceClock(FrameHost& host) : host_(host) {
    host_.addSystem(this);
}

ServiceClock::~ServiceClock() {
    host_.removeSystem(this);
}

ServiceClock::CallId ServiceClock::after(double delay, std::function<void()> f) {
    const CallId id = nextId_++;
    // A negative delay counts as zero, and the frame number keeps the call from running in the
    // frame that made it.
    calls_.push_back({id, now() + std::max(0.0, delay), host_.clock().frameCount, std::move(f)});
    return id;
}

void ServiceClock::cancel(CallId id) {
    // During a pass the call may already have left calls_, so its id is noted for the loop in
    // update() to skip.
    if (running_) cancelledWhileRunning_.push_back(id);
    std::erase_if(calls_, [id](const Call& c) { return c.id == id; });
}

bool ServiceClock::pending(CallId id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
}

double ServiceClock::now() const {
    return host_.clock().unscaledTime;
}

void ServiceClock::update() {
    // Take the due calls out first: a call may schedule or cancel others.
    const double t = now() + 1e-9;
    const auto frame = host_.clock().frameCount;
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        // The tiny margin in `t` lets a call run on time when rounding puts its due time just
        // above the clock's.
        if (it->due <= t && it->frame < frame) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // Calls due at the same time keep their scheduling order: due times 2, 1, 1 run as second,
    // third, first.
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due < b.due; });
    running_ = true;
    for (auto& c : due) {
        if (std::find(cancelledWhileRunning_.begin(), cancelledWhileRunning_.end(), c.id) !=
            cancelledWhileRunning_.end())
            continue;
        c.f();
    }
    running_ = false;
    cancelledWhileRunning_.clear();
}

}  // namespace eng
