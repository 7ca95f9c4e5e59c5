#pragma once
// Shared pieces of the services tests: a host stepping in quarter seconds, a scratch data folder
// and a capture of the services' log lines.

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceClock.h"
#include "support/HostFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace eng::test {

// Collects the lines of at least one level (warnings by default) that a module logs while it
// lives.
class LogCapture {
  public:
    explicit LogCapture(const char* module = "services",
                        spdlog::level::level_enum least = spdlog::level::warn)
        : logger_(logger(module)), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        sink_->set_pattern("%v");
        sink_->set_level(least);  // by default the problems, not the chatter
        logger_->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = logger_->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const {
        auto out = sink_->last_formatted();
        for (auto& line : out)
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        return out;
    }

  private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("hw-services-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `name` in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        auto file = path_ / name;
        std::ofstream(file) << text;
        return file;
    }

  private:
    std::filesystem::path path_;
};

// A host stepping 0.25 s frames (exact in binary), with a service clock.
struct ServiceTest : ::testing::Test {
    FrameHost host{3};
    ServiceClock clock{host};
    void frames(int n, double dt = 0.25) { eng::test::runFrames(host, n, dt); }
    // Runs frames until `seconds` of real time have passed.
    void run(double seconds) { frames(static_cast<int>(seconds / 0.25 + 0.5)); }
};

}  // namespace eng::test
