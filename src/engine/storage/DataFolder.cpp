#include "engine/storage/DataFolder.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The game's name before it became Tarmac Comet, as its data folder was called.
constexpr const char* kFormerAppFolder = "highway-rider";

bool anythingAt(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

fs::path formerDataFolder(const fs::path& folder) {
    return folder.parent_path() / kFormerAppFolder;
}

DataFolderMove adoptFormerDataFolder(const fs::path& folder, const fs::path& former,
                                     const FolderRename& rename) {
    DataFolderMove m;
    m.folder = folder;
    std::error_code ec;
    // Anything at the new name (a folder, a file, a link the player made) is the player's.
    if (anythingAt(folder) || !fs::is_directory(former, ec)) return m;
    m.from = former;
    ec.clear();
    if (rename) {
        rename(former, folder, ec);
    } else {
        fs::rename(former, folder, ec);
    }
    if (ec) {
        m.outcome = DataFolderMove::Outcome::Failed;
        m.error = ec.message();
        m.folder = former;
        return m;
    }
    m.outcome = DataFolderMove::Outcome::Moved;
    return m;
}

}  // namespace eng
