#pragma once
// The input module's logger. It writes to standard error, like the other modules, so that a
// headless script's answers on standard output stay clean.

#include <spdlog/spdlog.h>

namespace eng {

// The "input" logger, made on first use (or the one already registered under that name).
spdlog::logger& inputLog();

}  // namespace eng
