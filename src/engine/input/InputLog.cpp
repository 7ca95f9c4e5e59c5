#include "engine/input/InputLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

namespace eng {

spdlog::logger& inputLog() {
    static std::shared_ptr<spdlog::logger> log = [] {
        // Another module may have made it already; registering twice would throw.
        if (auto existing = spdlog::get("input")) return existing;
        auto made = spdlog::stderr_color_mt("input");
        made->set_pattern("[%n] %l: %v");
        return made;
    }();
    return *log;
}

}  // namespace eng
