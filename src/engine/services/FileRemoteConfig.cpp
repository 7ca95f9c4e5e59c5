/*
 * Builds number settings in three layers: registered defaults, then shipped values, then
 * overrides. A fetch reads both files into fetched_, activate copies that to active_, and values()
 * lays active_ over the defaults, so a fetch alone changes nothing a caller sees. The defaults
 * must be registered before the fetch answers, since they are also the list of accepted keys.
 */
#include "engine/services/FileRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/services/ConfigFile.h"

#include <system_error>

namespace eng {

FileRemoteConfig::FileRemoteConfig(ServiceClock& clock, std::filesystem::path overrides,
                                   std::filesystem::path shipped)
    : clock_(clock), file_(std::move(overrides)), shipped_(std::move(shipped)) {}

void FileRemoteConfig::setDefaults(Values defaults) {
    defaults_ = std::move(defaults);
}

void FileRemoteConfig::fetch(double cacheExpiry, std::function<void(bool completed)> done) {
    (void)cacheExpiry;  // the file is read anew every time
    status_ = FetchStatus::Pending;
    clock_.after(kAnswerDelay, [this, done = std::move(done)] {
        bool shippedReadable = false;
        if (!shipped_.empty()) {
            std::error_code ec;
            if (!std::filesystem::exists(shipped_, ec)) {
                logger("services")
                    ->warn(
                        "remote config: the publisher's values ({}) are missing; the ad "
                        "manager keeps its own defaults",
                        shipped_.string());
            } else {
                fetched_ = readValues(shipped_, defaults_, shippedReadable);
            }
        }
        // Without this, values of an earlier fetch would linger when the shipped file is gone or
        // unreadable. It must come before the overrides are laid on top.
        if (!shippedReadable) fetched_.clear();
        bool overridesReadable = false;
        // With a default of 30, a shipped 45 and an override of 60, the key ends as 60; without
        // the override it is 45.
        for (const auto& [key, value] : readValues(file_, defaults_, overridesReadable))
            fetched_[key] = value;
        // One readable file is enough. When neither is, fetched_ is empty by now, so activating
        // after a failed fetch brings back the plain defaults.
        const bool readable = shippedReadable || overridesReadable;
        status_ = readable ? FetchStatus::Success : FetchStatus::Failure;
        logger("services")
            ->info("remote config: fetch {} (publisher's values {}, {} {})",
                   readable ? "done" : "failed", shippedReadable ? "read" : "not read",
                   file_.string(), overridesReadable ? "read" : "not read");
        if (done) done(readable);
    });
}

void FileRemoteConfig::activate(std::function<void()> done) {
    clock_.after(0, [this, done = std::move(done)] {
        active_ = fetched_;
        if (done) done();
    });
}

RemoteConfig::Values FileRemoteConfig::values() const {
    Values out = defaults_;
    for (const auto& [key, value] : active_)
        out[key] = value;
    return out;
}

RemoteConfig::Values FileRemoteConfig::readValues(const std::filesystem::path& file,
                                                  const Values& expected, bool& readable) {
    Values out;
    auto object = readConfigObject(file);
    // An empty object still counts as readable, even though it yields no values.
    readable = object.has_value();
    if (!object) return out;
    for (const auto& [key, value] : object->items()) {
        if (!expected.contains(key)) {
            logSkippedKey(file, key, "is unknown; ignored");
        } else if (value.is_boolean()) {
            // The JSON library does not count booleans as numbers, so without this branch true
            // would be skipped with a log line.
            out[key] = value.get<bool>() ? 1.0 : 0.0;
        } else if (value.is_number()) {
            out[key] = value.get<double>();
        } else {
            // Text is not converted: "5" in quotes ends here, while a bare 5 is taken.
            logSkippedKey(file, key, "is not a number; keeping the default");
        }
    }
    return out;
}

}  // namespace eng
