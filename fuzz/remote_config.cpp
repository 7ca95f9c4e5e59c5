// The configuration files of the data folder with any content: remote-config.json through the
// offline remote configuration (fetch and activate on the frame clock) and config.json through
// the services' configuration. A file that does not parse keeps the defaults; values that come
// through are the registered keys only.

#include "FuzzScratch.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceConfig.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "remote config: %s\n", what);
    std::abort();
}

const fs::path& scratch() {
    static const bool quiet = [] {
        eng::setLogLevel(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    return fuzz::scratchFolder("hw-fuzz-config");
}

const eng::RemoteConfig::Values kDefaults = {
    {"BanPerSession", 3}, {"IntPerSession", 2}, {"RewPerSession", 5}, {"InterstitialSkip", 0}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = scratch() / eng::FileRemoteConfig::kFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    bool readable = false;
    const auto read = eng::FileRemoteConfig::readValues(file, kDefaults, readable);
    for (const auto& [key, value] : read) {
        if (!kDefaults.contains(key)) broken("an unregistered key came through");
    }
    if (!readable && !read.empty()) broken("an unreadable file gave values");

    // The same file through a fetch, as the ad manager asks for it.
    eng::FrameHost host(1);
    eng::ServiceClock clock(host);
    eng::FileRemoteConfig config(clock, file);
    config.setDefaults(kDefaults);
    bool fetched = false, activated = false;
    config.fetch(0, [&](bool completed) {
        fetched = true;
        if (completed != readable) broken("the fetch and the reader disagree");
        config.activate([&] { activated = true; });
    });
    for (int i = 0; i < 60 && !activated; ++i)
        host.runFrame(1.0 / 30.0);
    if (!fetched || !activated) broken("the fetch never answered");
    const auto values = config.values();
    if (values.size() != kDefaults.size()) broken("the values lost or gained keys");

    // The services' own configuration reads the same kind of file.
    const fs::path services = scratch() / eng::ServiceConfig::kFileName;
    fs::copy_file(file, services, fs::copy_options::overwrite_existing);
    (void)eng::ServiceConfig::load(services);
    return 0;
}
