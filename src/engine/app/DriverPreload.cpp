#include "engine/app/DriverPreload.h"

#include "engine/platform/Platform.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#endif

namespace eng {

#if !defined(__EMSCRIPTEN__)
namespace {

// The EGL calls the worker makes, straight from the EGL library, not through epoxy: its choice
// of GLX or EGL for the window's own calls stays untouched.
struct Egl {
    void* library = nullptr;
    PFNEGLGETPROCADDRESSPROC getProc = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;

    bool load() {
        library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        getProc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(library, "eglGetProcAddress"));
        initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(library, "eglInitialize"));
        return getProc && initialize;
    }
    template <typename F>
    F get(const char* name) const {
        return reinterpret_cast<F>(getProc(name));
    }
};

// SDL's offscreen video draws on an EGL device display: the one SDL_HINT_EGL_DEVICE names, or
// else the first device that initialises. Bringing up that same display here leaves the window
// nothing to initialise (EGL hands back a display already up), not only the libraries loaded.
EGLDisplay initialiseOffscreenDisplay(const Egl& egl) {
    auto queryDevices = egl.get<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
    auto getDisplay = egl.get<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (!queryDevices || !getDisplay) return EGL_NO_DISPLAY;
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices(16, devices, &count) || count <= 0) return EGL_NO_DISPLAY;
    int first = 0, last = count - 1;
    if (const char* hint = std::getenv("SDL_HINT_EGL_DEVICE")) {
        first = last = std::atoi(hint);
        if (first < 0 || first >= count) return EGL_NO_DISPLAY;
    }
    for (int i = first; i <= last; ++i) {
        EGLDisplay display = getDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && egl.initialize(display, nullptr, nullptr)) return display;
    }
    return EGL_NO_DISPLAY;
}

// A display with no window system needs no display server: the same driver loads.
EGLDisplay initialiseSurfacelessDisplay(const Egl& egl) {
    auto getDisplay = egl.get<PFNEGLGETPLATFORMDISPLAYPROC>("eglGetPlatformDisplay");
    if (!getDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !egl.initialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// The first context a process makes sets up the driver's own state, and the first shader it
// compiles the compiler's built-in types and functions (on Mesa some 5 ms, then well under one
// for a shader): both are the process's, not the context's. Done here on a context of the
// worker's own, they are ready when the window's renderer compiles its programs. The context
// is let go from this thread but kept, never drawn with, so what it set up stays.
void warmShaderCompiler(const Egl& egl, EGLDisplay display) {
    auto bindApi = egl.get<PFNEGLBINDAPIPROC>("eglBindAPI");
    auto createContext = egl.get<PFNEGLCREATECONTEXTPROC>("eglCreateContext");
    auto makeCurrent = egl.get<PFNEGLMAKECURRENTPROC>("eglMakeCurrent");
    auto createShader = egl.get<PFNGLCREATESHADERPROC>("glCreateShader");
    auto shaderSource = egl.get<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compileShader = egl.get<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto deleteShader = egl.get<PFNGLDELETESHADERPROC>("glDeleteShader");
    if (!bindApi || !createContext || !makeCurrent || !createShader || !shaderSource ||
        !compileShader || !deleteShader || !bindApi(EGL_OPENGL_API))
        return;
    // No config and no surface: both are common Mesa extensions; without them nothing is made.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = createContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return;
    if (!makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
    const char* source = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const GLuint shader = createShader(GL_VERTEX_SHADER);
    if (shader) {
        shaderSource(shader, 1, &source, nullptr);
        compileShader(shader);
        deleteShader(shader);
    }
    makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace
#endif

BackgroundWork preloadGraphicsDriver(bool offscreen) {
    if (!platform::workerThreads()) return {};
#if defined(__EMSCRIPTEN__)
    (void)offscreen;
    return {};
#else
    return BackgroundWork([offscreen](const std::atomic<bool>& stop) {
        Egl egl;
        if (!egl.load()) return;
        EGLDisplay display = offscreen ? initialiseOffscreenDisplay(egl) : EGL_NO_DISPLAY;
        if (display == EGL_NO_DISPLAY) display = initialiseSurfacelessDisplay(egl);
        if (display != EGL_NO_DISPLAY && !stop.load()) warmShaderCompiler(egl, display);
    });
#endif
}

}  // namespace eng
