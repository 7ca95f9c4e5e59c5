/*
 * Turns a JSON file into an object its callers can walk, with every failure folded into nullopt,
 * and gives them one shared wording for keys they reject.
 */
#include "engine/services/ConfigFile.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {

std::optional<nlohmann::json> readConfigObject(const std::filesystem::path& file) {
    std::error_code ec;
    // With ec passed in, a failed lookup reads as false instead of throwing, so it counts as a
    // missing file.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    if (!in) {
        logger("services")->warn("{}: cannot be read; using the defaults", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad text, even an empty file, comes back as a discarded
    // value.
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        logger("services")->warn("{}: not valid JSON; using the defaults", file.string());
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        logger("services")->warn("{}: not a JSON object; using the defaults", file.string());
        return std::nullopt;
    }
    return parsed;
}

void logSkippedKey(const std::filesystem::path& file, std::string_view key, std::string_view why) {
    logger("services")->warn("{}: key '{}' {}", file.string(), key, why);
}

}  // namespace eng
