/*
 * Passes values along in stages: a completed fetch copies the scripted ones aside, activation
 * makes that copy current, and reading lays it over the defaults.
 */
#include "engine/services/ScriptedRemoteConfig.h"

namespace eng {

void ScriptedRemoteConfig::later(double seconds, std::function<void()> f) {
    if (seconds <= 0) {
        f();
    } else {
        clock_.after(seconds, std::move(f));
    }
}

void ScriptedRemoteConfig::fetch(double cacheExpiry, std::function<void(bool completed)> done) {
    (void)cacheExpiry;
    ++fetchCalls;
    status_ = FetchStatus::Pending;
    if (answer == Answer::Never) return;
    const bool ok = answer == Answer::Complete;
    later(delay, [this, ok, done = std::move(done)] {
        status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
        // Success was settled at the request, but the values are read only now, so edits to
        // `remote` during the delay are included.
        if (ok) fetched_ = remote;
        if (done) done(ok);
    });
}

void ScriptedRemoteConfig::activate(std::function<void()> done) {
    active_ = fetched_;
    if (done) done();
}

RemoteConfig::Values ScriptedRemoteConfig::values() const {
    // With defaults a=1, b=2 and an activated b=5, the result is a=1, b=5.
    Values out = defaults_;
    for (const auto& [key, value] : active_)
        out[key] = value;
    return out;
}

}  // namespace eng
