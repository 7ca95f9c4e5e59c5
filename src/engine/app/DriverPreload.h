#pragma once
// The GL driver is the largest part of opening a window: its libraries (Mesa's and LLVM's, for
// the software rasteriser) take tens of milliseconds to map and link. Loading them on a worker
// while the store opens and the first scene builds leaves the window only its own work.

#include "engine/core/BackgroundWork.h"

#include <atomic>
#include <functional>
#include <memory>

namespace eng {

// The worker loading the GL driver, and then running what was handed to it.
struct DriverPreload {
    BackgroundWork work;
    // Set once the driver is in (or could not be loaded), before the rest of the work runs.
    std::shared_ptr<std::atomic<bool>> loaded;
    // True while the worker is still loading the driver: time the owner may fill.
    bool loading() const { return work.running() && loaded && !loaded->load(); }
};

// Starts a worker that loads the system's GL driver by bringing up an EGL display (left up so
// the driver stays loaded). For an offscreen window it is the device display SDL's offscreen
// video will draw on, so the window finds it ready; otherwise a surfaceless one of its own,
// never drawn on. Anything that fails there is skipped quietly: the window then loads the
// driver itself, as it would without this. Nothing starts where the platform has no worker
// threads (the browser, whose GL is the page's). `then`, when given, runs on the worker after
// the load, whether it succeeded or not: what starts threads of its own waits for the load
// anyway (see App::start), so it goes there.
DriverPreload preloadGraphicsDriver(bool offscreen, std::function<void()> then = {});

}  // namespace eng
