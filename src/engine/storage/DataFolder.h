#pragma once
// The game's data folder after the game's rename: the folder a player's progress was kept in
// under the former name ("highway-rider", beside the new one) is taken over once, so nobody who
// already played loses anything.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace eng {

// What became of the former data folder.
struct DataFolderMove {
    enum class Outcome {
        Nothing,  // the new folder exists already, or there is no former one: nothing to do
        Moved,    // the former folder now lives under the new name
        Failed,   // the former folder could not be moved and is used where it is
    };
    Outcome outcome = Outcome::Nothing;
    std::filesystem::path folder;  // the folder to keep the data in from now on
    std::filesystem::path from;    // the former folder (empty for Nothing)
    std::string error;             // why the move failed (Failed only)
};

// Renames a folder; reports failure through ec and never throws.
using FolderRename = std::function<void(const std::filesystem::path&, const std::filesystem::path&,
                                        std::error_code&)>;

// The folder the game used under its former name, beside `folder` (the default data folder).
std::filesystem::path formerDataFolder(const std::filesystem::path& folder);

// When nothing is at `folder` and `former` is a folder, renames `former` to `folder`: the store
// with its journal files, any damaged files kept beside it and everything else in the folder move
// in one step, so a store can never arrive without its write-ahead log. When the rename fails, the
// former folder is used as it is. Never throws; logging is the caller's.
DataFolderMove adoptFormerDataFolder(const std::filesystem::path& folder,
                                     const std::filesystem::path& former,
                                     const FolderRename& rename = {});

}  // namespace eng
