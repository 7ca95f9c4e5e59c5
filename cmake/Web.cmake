# The browser build (preset `web`, emscripten's toolchain): the same libraries as the desktop,
# against SDL2, Bullet and SQLite built for the web by scripts/web-deps, the browser's WebGL 2
# (OpenGL ES 3.0) and OpenAL, and the header-only libraries Debian ships.
#
# It defines the same targets the desktop build finds with find_package, so src/CMakeLists.txt
# names its dependencies once for both builds.

# The prefix scripts/web-deps built (its path names the libraries' versions).
if(NOT HW_WEB_PREFIX)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps --prefix
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps --prefix failed")
  endif()
  set(HW_WEB_PREFIX ${prefix} CACHE PATH "SDL2, Bullet and SQLite built for the web")
endif()
if(NOT EXISTS ${HW_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "The web libraries are not built yet in ${HW_WEB_PREFIX}: run scripts/web-deps "
                      "(scripts/setup --web installs everything and runs it).")
endif()

# A compiler cache, where the machine has one (scripts/setup --web installs it): a build of
# sources compiled before (a fresh clone in CI, a clean build folder) takes the objects from
# ccache's own folder. Emscripten hands each compile to clang through it.
# Paths under the clone are hashed relative to it, so a clone in another folder hits too.
find_program(HW_CCACHE ccache)
if(HW_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env EM_COMPILER_WRAPPER=${HW_CCACHE}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Emscripten 3.1.6's C++ library lacks a few C++20 pieces the engine uses: <coroutine>,
# std::bit_cast and the floating-point <charconv>. Its own headers of those names come first in
# the search and fill them in (src/engine/platform/web-std); nothing else changes.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/platform/web-std)
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS "${CMAKE_C_FLAGS} -fexceptions")
add_link_options(-fexceptions)

# Header-only libraries: a folder of links to their own folders under /usr/include, never
# /usr/include itself (glibc's headers would then win over emscripten's C library).
set(HW_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${HW_WEB_HEADERS})
foreach(dir glm nlohmann spdlog fmt tweeny stb CLI fast_float AL)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup --web installs it")
  endif()
  if(NOT EXISTS ${HW_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${HW_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
# OpenAL: OpenAL Soft's headers (emscripten has no alext.h or efx.h, and its al.h lacks the
# macros those need); they declare the same functions the browser's OpenAL implements, and name
# the extensions the desktop asks for, which the browser answers it does not have.
function(hw_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
endfunction()

hw_web_interface(glm::glm INCLUDES ${HW_WEB_HEADERS})
hw_web_interface(fmt::fmt INCLUDES ${HW_WEB_HEADERS} DEFINES FMT_HEADER_ONLY)
hw_web_interface(spdlog::spdlog INCLUDES ${HW_WEB_HEADERS} DEFINES SPDLOG_FMT_EXTERNAL
                 LIBS fmt::fmt)
hw_web_interface(nlohmann_json::nlohmann_json INCLUDES ${HW_WEB_HEADERS})
hw_web_interface(CLI11::CLI11 INCLUDES ${HW_WEB_HEADERS})
hw_web_interface(SDL2::SDL2 INCLUDES ${HW_WEB_PREFIX}/include/SDL2
                 LIBS ${HW_WEB_PREFIX}/lib/libSDL2.a)
hw_web_interface(SQLite::SQLite3 INCLUDES ${HW_WEB_PREFIX}/include
                 LIBS ${HW_WEB_PREFIX}/lib/libsqlite3.a)
hw_web_interface(hw_bullet INCLUDES ${HW_WEB_PREFIX}/include/bullet
                 LIBS "${HW_WEB_PREFIX}/lib/libBulletDynamics.a;${HW_WEB_PREFIX}/lib/libBulletCollision.a;${HW_WEB_PREFIX}/lib/libLinearMath.a")
# The browser's OpenAL is part of emscripten's runtime.
hw_web_interface(OpenAL::OpenAL INCLUDES ${HW_WEB_HEADERS} LIBS -lopenal)
# WebGL 2 is OpenGL ES 3.0: emscripten's <GLES3/gl3.h> declares it, its runtime provides it.
hw_web_interface(hw_gl)

# Debian's stb keeps its implementations in a native library: the two the engine uses are
# compiled here for the web.
set(stb_impl ${PROJECT_BINARY_DIR}/web-stb.c)
file(WRITE ${stb_impl}.new
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
file(COPY_FILE ${stb_impl}.new ${stb_impl} ONLY_IF_DIFFERENT)
add_library(hw_web_stb STATIC ${stb_impl})
target_include_directories(hw_web_stb SYSTEM PUBLIC ${HW_WEB_HEADERS}/stb)
add_library(hw_stb INTERFACE)
target_link_libraries(hw_stb INTERFACE hw_web_stb)
