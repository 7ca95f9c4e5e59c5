#pragma once
// A folder of the fuzzing process's own for the files a target writes, made on first use and
// removed when the process ends.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// `prefix` names the folder; with `inMemory` it goes to /dev/shm when there is one (a target
// whose code syncs its files would otherwise run a hundred times slower on a disk).
inline const std::filesystem::path& scratchFolder(const char* prefix, bool inMemory = false) {
    namespace fs = std::filesystem;
    struct Scratch {
        fs::path dir;
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    };
    static const Scratch made{[&] {
        std::error_code ec;
        const fs::path base = inMemory && fs::is_directory("/dev/shm", ec)
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "%s: no scratch folder\n", prefix);
            std::abort();
        }
        return fs::path(tmpl);
    }()};
    return made.dir;
}

}  // namespace fuzz
