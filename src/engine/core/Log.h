#pragma once
// Diagnostic logging: one spdlog logger per module, all writing to standard error so that the
// script's answers on standard output stay clean.

#include <spdlog/spdlog.h>

#include <memory>
#include <string_view>

namespace eng {

// The logger of a module ("core", "store", "physics", ...), made on first use.
std::shared_ptr<spdlog::logger> logger(std::string_view module);

// Sets the level of every module's logger (and of the ones made later).
void setLogLevel(spdlog::level::level_enum level);

}  // namespace eng
