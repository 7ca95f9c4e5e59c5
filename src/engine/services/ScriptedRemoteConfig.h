#pragma once
// The remote configuration double of tests and scripts: the fetched values and how the fetch is
// answered (completed, failed, never; at once or after a delay) are set beforehand.

#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceClock.h"

namespace eng {

class ScriptedRemoteConfig : public RemoteConfig {
  public:
    // How a fetch is answered.
    enum class Answer { Complete, Fail, Never };

    // Answers through `clock`.
    explicit ScriptedRemoteConfig(ServiceClock& clock) : clock_(clock) {}

    Answer answer = Answer::Complete;  // how fetches are answered
    double delay = 0;                  // real seconds before a fetch answers (0: at once)
    Values remote;                     // the values a completed fetch brings
    int fetchCalls = 0;                // fetches asked for

    void setDefaults(Values defaults) override { defaults_ = std::move(defaults); }
    void fetch(double cacheExpiry, std::function<void(bool completed)> done) override;
    FetchStatus lastFetchStatus() const override { return status_; }
    void activate(std::function<void()> done) override;
    Values values() const override;

  private:
    void later(double seconds, std::function<void()> f);

    ServiceClock& clock_;
    Values defaults_;
    Values fetched_;
    Values active_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
};

}  // namespace eng
