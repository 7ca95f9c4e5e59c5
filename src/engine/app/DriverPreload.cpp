#include "engine/app/DriverPreload.h"

#include "engine/platform/Platform.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <epoxy/egl.h>
#endif

namespace eng {

BackgroundWork preloadGraphicsDriver() {
    if (!platform::workerThreads()) return {};
#if defined(__EMSCRIPTEN__)
    return {};
#else
    return BackgroundWork([](const std::atomic<bool>&) {
        // Straight from the EGL library, not through epoxy: its choice of GLX or EGL for the
        // window's own calls stays untouched.
        void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!egl) return;
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(dlsym(egl, "eglGetPlatformDisplay"));
        auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(egl, "eglInitialize"));
        if (!getDisplay || !initialize) return;
        // A display with no window system needs no display server: the same driver loads.
        EGLDisplay display =
            getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) initialize(display, nullptr, nullptr);
    });
#endif
}

}  // namespace eng
