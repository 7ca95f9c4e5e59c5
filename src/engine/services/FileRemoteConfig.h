#pragma once
// Remote configuration of the offline game: the publisher's values, shipped with the game as a
// file beside it, overlaid key by key by remote-config.json in the data folder; both are read at
// each fetch and answered a moment later on the frame clock. Keys must be among the registered
// defaults and hold numbers (true and false count as 1 and 0); anything else is logged and
// skipped. A shipped file that is missing or damaged is logged and leaves the registered
// defaults; a damaged data-folder file is logged and leaves the shipped values. The fetch fails
// only when neither file can be read.

#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>

namespace eng {

class FileRemoteConfig : public RemoteConfig {
  public:
    // The name of the file in the data folder.
    static constexpr const char* kFileName = "remote-config.json";
    // How long a fetch takes, in real seconds.
    static constexpr double kAnswerDelay = 0.3;

    // Reads `shipped` (the publisher's values; none when empty) and then `overrides` on each
    // fetch; answers through `clock`.
    FileRemoteConfig(ServiceClock& clock, std::filesystem::path overrides,
                     std::filesystem::path shipped = {});

    void setDefaults(Values defaults) override;
    void fetch(double cacheExpiry, std::function<void(bool completed)> done) override;
    FetchStatus lastFetchStatus() const override { return status_; }
    void activate(std::function<void()> done) override;
    Values values() const override;

    // The usable values of a parsed file, given the expected keys; bad ones are logged.
    static Values readValues(const std::filesystem::path& file, const Values& expected,
                             bool& readable);

  private:
    ServiceClock& clock_;
    std::filesystem::path file_;
    std::filesystem::path shipped_;
    Values defaults_;
    Values fetched_;
    Values active_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
};

}  // namespace eng
