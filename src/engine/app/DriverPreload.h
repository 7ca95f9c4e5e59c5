#pragma once
// The GL driver is the largest part of opening a window: its libraries (Mesa's and LLVM's, for
// the software rasteriser) take tens of milliseconds to map and link. Loading them on a worker
// while the store opens and the first scene builds leaves the window only its own work.

#include "engine/core/BackgroundWork.h"

namespace eng {

// Starts a worker that loads the system's GL driver by bringing up an EGL display of its own
// (never used for drawing, left up so the driver stays loaded). Anything that fails there is
// skipped quietly: the window then loads the driver itself, as it would without this. Nothing
// starts where the platform has no worker threads (the browser, whose GL is the page's).
BackgroundWork preloadGraphicsDriver();

}  // namespace eng
