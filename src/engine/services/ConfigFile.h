#pragma once
// Reading the small JSON configuration files of the data folder. A file that is missing is
// quietly absent; one that does not parse or is not an object is logged (one line naming the
// file) and treated as absent, so the caller keeps its defaults.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

// The top-level object of `file`, or nullopt when it is missing or unusable.
std::optional<nlohmann::json> readConfigObject(const std::filesystem::path& file);

// Logs one line saying that `key` of `file` was skipped and why.
void logSkippedKey(const std::filesystem::path& file, std::string_view key, std::string_view why);

}  // namespace eng
