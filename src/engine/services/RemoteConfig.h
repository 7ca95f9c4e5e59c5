#pragma once
// Remote configuration: numbers by key, fetched from somewhere else and activated on request.
// Until a fetch has been activated, the values are the registered defaults. Answers arrive on
// the game thread.

#include <functional>
#include <map>
#include <string>

namespace eng {

// How the latest fetch went.
enum class FetchStatus { NoFetchYet, Pending, Success, Failure };

class RemoteConfig {
  public:
    // Values by key; every value reads as a number (a true flag is 1, false 0).
    using Values = std::map<std::string, double, std::less<>>;

    virtual ~RemoteConfig() = default;
    // Registers the values in force until a fetch is activated; also the keys expected.
    virtual void setDefaults(Values defaults) = 0;
    // Fetches the values; `done(completed)` is called once, false when the fetch failed.
    // Values fetched less than `cacheExpiry` seconds ago may be reused.
    virtual void fetch(double cacheExpiry, std::function<void(bool completed)> done) = 0;
    // How the latest fetch went.
    virtual FetchStatus lastFetchStatus() const = 0;
    // Makes the fetched values the current ones; `done` is called once afterwards.
    virtual void activate(std::function<void()> done) = 0;
    // The current values: the defaults overlaid by the activated ones.
    virtual Values values() const = 0;
};

// A remote number read as a flag: true when greater than 0.
inline bool remoteFlag(double value) {
    return value > 0;
}

}  // namespace eng
