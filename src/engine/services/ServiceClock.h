#pragma once
// Deferred calls of the services on the game's frame clock. Every answer of a service (an ad
// filled, a remote value fetched) arrives through here, on the one game thread, during the
// frame's system update. Delays run on real time so that services keep answering while the game
// is paused (time scale 0).

#include "engine/core/FrameHost.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class ServiceClock : public FrameSystem {
  public:
    // Identifies a pending call, for cancelling it.
    using CallId = std::uint64_t;

    // Joins `host`'s frame; the clock must not outlive the host.
    explicit ServiceClock(FrameHost& host);
    // Leaves the host's frame; pending calls are dropped.
    ~ServiceClock() override;
    ServiceClock(const ServiceClock&) = delete;
    ServiceClock& operator=(const ServiceClock&) = delete;

    // Calls `f` once `delay` real seconds have passed (in a later frame, even for 0).
    CallId after(double delay, std::function<void()> f);
    // Drops a pending call; nothing happens when it already ran.
    void cancel(CallId id);
    // Whether the call is still pending.
    bool pending(CallId id) const;
    // Real seconds since the host started.
    double now() const;
    // The host whose frames drive this clock.
    FrameHost& host() const { return host_; }

    // Runs the calls that are due.
    void update() override;

  private:
    struct Call {
        CallId id;
        double due;
        std::uint64_t frame;
        std::function<void()> f;
    };
    FrameHost& host_;
    std::vector<Call> calls_;
    std::vector<CallId> cancelledWhileRunning_;  // due calls taken out but not yet run
    bool running_ = false;
    CallId nextId_ = 1;
};

}  // namespace eng
