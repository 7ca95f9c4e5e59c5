/*
 * Works out the folder of shipped data from the path of the running program, trying the installed
 * layout before the build layout and testing the disk only to choose between them.
 */
#include "engine/app/ShippedFiles.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <string>
#include <system_error>

#ifndef HW_SHARE_FOLDER
#error "the build names the folder of shipped files (HW_SHARE_FOLDER)"
#endif

namespace eng {

std::filesystem::path shippedFilesDir(const std::filesystem::path& executable,
                                      std::string_view folder) {
    // For /opt/g/bin/app the candidates are /opt/g/share/F and /opt/g/bin/share/F.
    const std::filesystem::path bin = executable.parent_path();
    const std::filesystem::path installed = bin.parent_path() / "share" / std::string(folder);
    const std::filesystem::path built = bin / "share" / std::string(folder);
    std::error_code ec;
    // The error_code form doesn't throw; a folder that can't be examined counts as absent.
    if (std::filesystem::is_directory(installed, ec)) return installed;
    if (std::filesystem::is_directory(built, ec)) return built;
    return installed;
}

std::filesystem::path shippedFilesDir() {
    const std::string self = platform::programFile();
    if (self.empty()) {
        logger("app")->warn("the program's own path cannot be read; no shipped files");
        return {};
    }
    return shippedFilesDir(self, HW_SHARE_FOLDER);
}

}  // namespace eng
