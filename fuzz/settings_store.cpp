// Opening a settings database file of any content. The input becomes the file (and, when its
// first byte says so, also a write-ahead log beside it); the store must open it or move it aside
// and start fresh, take writes, and hand them to the next run.

#include "FuzzScratch.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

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
    std::fprintf(stderr, "settings store: %s\n", what);
    std::abort();
}

const fs::path& scratch() {
    static const bool quiet = [] {
        // The store logs through the engine's "store" logger once it exists.
        (void)eng::logger("store");
        eng::setLogLevel(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    return fuzz::scratchFolder("hw-fuzz-store", true);
}

void write(const fs::path& p, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void clear(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        fs::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = scratch();
    clear(dir);
    const fs::path file = dir / "settings.db";
    if (size > 0 && (data[0] & 1) && size > 2) {
        // Split the rest at a point the second byte picks: database, then its log.
        const std::size_t rest = size - 2;
        const std::size_t cut = rest * data[1] / 255;
        write(file, data + 2, cut);
        write(fs::path(file.string() + "-wal"), data + 2 + cut, rest - cut);
    } else {
        write(file, data, size);
    }

    {
        eng::SettingsStore store(file);
        if (!store.persistent()) broken("a writable folder gave a store kept in memory");
        if (store.recoveredFromDamage() && !fs::exists(store.damagedFile()))
            broken("the damaged file was not kept");
        for (const auto& key : store.keys()) {
            (void)store.getInt(key);
            (void)store.getFloat(key);
            (void)store.getString(key);
            if (!store.kindOf(key)) broken("a listed key has no kind");
        }
        store.setInt("TotalCoins", 1234);
        store.setString("BikeSpeed1", "0.3|0.4|0.5");
        store.transaction([&] {
            store.setFloat("DriverFame", 2.5f);
            store.deleteKey("startup");
        });
        if (store.getInt("TotalCoins") != 1234) broken("a write did not read back");
    }
    {
        // The next run sees what this one wrote.
        eng::SettingsStore again(file);
        if (again.recoveredFromDamage()) broken("the fresh store was damaged on reopening");
        if (again.getInt("TotalCoins") != 1234 || again.getString("BikeSpeed1") != "0.3|0.4|0.5" ||
            again.getFloat("DriverFame") != 2.5f || again.hasKey("startup"))
            broken("writes were lost between runs");
    }
    return 0;
}
