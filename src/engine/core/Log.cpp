/*
 * Hands out one spdlog logger per module name, all sharing a single coloured stderr sink. One
 * mutex covers both the look-up-or-create step and the level, so a logger made while another
 * thread changes the level cannot keep the old one.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <string>

namespace eng {

namespace {
std::mutex gLogMutex;
spdlog::level::level_enum gLevel = spdlog::level::info;

spdlog::sink_ptr sharedSink() {
    static spdlog::sink_ptr sink = [] {
        auto s = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s->set_pattern("[%n] %l: %v");
        return s;
    }();
    return sink;
}
}  // namespace

std::shared_ptr<spdlog::logger> logger(std::string_view module) {
    std::lock_guard lock(gLogMutex);
    std::string name(module);
    // register_logger() throws on a name already taken, so an existing logger is returned first.
    if (auto existing = spdlog::get(name)) return existing;
    auto made = std::make_shared<spdlog::logger>(name, sharedSink());
    made->set_level(gLevel);
    spdlog::register_logger(made);
    return made;
}

void setLogLevel(spdlog::level::level_enum level) {
    std::lock_guard lock(gLogMutex);
    gLevel = level;
    spdlog::set_level(level);
}

}  // namespace eng
