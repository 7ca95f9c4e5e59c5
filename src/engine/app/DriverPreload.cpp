#include "engine/app/DriverPreload.h"

#include "engine/platform/Platform.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <epoxy/egl.h>

#include <cstdlib>
#endif

namespace eng {

#if !defined(__EMSCRIPTEN__)
namespace {

// SDL's offscreen video draws on an EGL device display: the one SDL_HINT_EGL_DEVICE names, or
// else the first device that initialises. Bringing up that same display here leaves the window
// nothing to initialise (EGL hands back a display already up), not only the libraries loaded.
bool initialiseOffscreenDisplay(void* egl) {
    auto getProc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(egl, "eglGetProcAddress"));
    auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(egl, "eglInitialize"));
    if (!getProc || !initialize) return false;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(getProc("eglQueryDevicesEXT"));
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(getProc("eglGetPlatformDisplayEXT"));
    if (!queryDevices || !getDisplay) return false;
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices(16, devices, &count) || count <= 0) return false;
    int first = 0, last = count - 1;
    if (const char* hint = std::getenv("SDL_HINT_EGL_DEVICE")) {
        first = last = std::atoi(hint);
        if (first < 0 || first >= count) return false;
    }
    for (int i = first; i <= last; ++i) {
        EGLDisplay display = getDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && initialize(display, nullptr, nullptr)) return true;
    }
    return false;
}

}  // namespace
#endif

#if !defined(__EMSCRIPTEN__)
namespace {

void loadDriver(bool offscreen) {
    // Straight from the EGL library, not through epoxy: its choice of GLX or EGL for the
    // window's own calls stays untouched.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    if (offscreen && initialiseOffscreenDisplay(egl)) return;
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(dlsym(egl, "eglGetPlatformDisplay"));
    auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(egl, "eglInitialize"));
    if (!getDisplay || !initialize) return;
    // A display with no window system needs no display server: the same driver loads.
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) initialize(display, nullptr, nullptr);
}

}  // namespace
#endif

DriverPreload preloadGraphicsDriver(bool offscreen, std::function<void()> then) {
    if (!platform::workerThreads()) return {};
#if defined(__EMSCRIPTEN__)
    (void)offscreen;
    (void)then;
    return {};
#else
    DriverPreload preload;
    preload.loaded = std::make_shared<std::atomic<bool> >(false);
    preload.work = BackgroundWork(
        [offscreen, loaded = preload.loaded, then = std::move(then)](const std::atomic<bool>&) {
            loadDriver(offscreen);
            loaded->store(true);
            if (then) then();
        });
    return preload;
#endif
}

}  // namespace eng
