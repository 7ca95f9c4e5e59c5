#pragma once
// Remote configuration of the offline game: the values come from remote-config.json in the data
// folder, read at each fetch and answered a moment later on the frame clock. Keys must be among
// the registered defaults and hold numbers (true and false count as 1 and 0); anything else is
// logged and skipped, keeping the default.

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

    // Reads `file` on each fetch; answers through `clock`.
    FileRemoteConfig(ServiceClock& clock, std::filesystem::path file);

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
    Values defaults_;
    Values fetched_;
    Values active_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
};

}  // namespace eng
