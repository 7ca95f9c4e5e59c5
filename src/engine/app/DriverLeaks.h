#pragma once
// The system's GL driver (Mesa's software rasteriser and the libraries it pulls in) keeps a few
// allocations to the end of the process and is unloaded before a sanitizer build's leak check,
// which then cannot name them. The window keeps the driver's libraries loaded in sanitizer
// builds, and this module names them to the leak check (so they are not counted as ours).

namespace eng {

// Keeps every library loaded so far mapped until the process exits.
void keepDriverLibrariesLoaded();

}  // namespace eng
