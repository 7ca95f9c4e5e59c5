#include "engine/app/DriverLeaks.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <string>
#include <vector>

// Read by the leak check of sanitizer builds; linked into every program that opens a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\nleak:libLLVM\nleak:libicuuc\n";
}

namespace eng {

void keepDriverLibrariesLoaded() {
#if defined(__EMSCRIPTEN__)
    // The browser's GL is no library of the program's: nothing to keep.
#else
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const auto& n : names)
        dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace eng
