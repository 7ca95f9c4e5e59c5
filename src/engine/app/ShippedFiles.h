#pragma once
// Files shipped with the program (the publisher's remote configuration, for one): installed in
// share/<folder>/ beside the bin/ folder of the program, and kept by the build in share/<folder>/
// next to the built program, so a built game finds them just as an installed one does.

#include <filesystem>
#include <string_view>

namespace eng {

// The folder of shipped files for the program at `executable`: the first of the installed and
// the build-tree places that exists, else the installed one (so a log can say where the files
// were expected).
std::filesystem::path shippedFilesDir(const std::filesystem::path& executable,
                                      std::string_view folder);

// The same for the running program (found through /proc/self/exe), with the folder the build
// names; empty when the program's own path cannot be read.
std::filesystem::path shippedFilesDir();

}  // namespace eng
