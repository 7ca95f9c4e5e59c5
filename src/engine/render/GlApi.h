#pragma once
// The OpenGL entry points the renderer and the window call. On the desktop libepoxy loads them
// from the driver (OpenGL 3.3 core or OpenGL ES 3.0); in the browser WebGL 2 is OpenGL ES 3.0,
// declared by emscripten's own header and provided by its runtime.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// True when the current context speaks OpenGL ES (its shaders take the GLSL ES 3.00 header).
inline bool isEs() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

}  // namespace eng::gl
