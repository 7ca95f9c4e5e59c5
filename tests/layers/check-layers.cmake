# The layers are physical: a library's sources are compiled with its include view only, so an
# include of a layer it does not stand on must fail to compile, and one it does must compile.
#
# cmake -DCOMPILER=<c++> -DVIEWS=<build>/include-views -DSOURCE=<repo>/src -DWORK=<scratch>
#       -P check-layers.cmake
#
# Each case compiles a one-line probe with the include paths and definitions the library's own
# sources get (include-views/<library>.cmake, written at configure time). A forbidden include
# passes only when the compiler says that very header is not found; an allowed one must compile
# cleanly, which also shows the probe's flags are the library's working ones. Each header named
# must exist in src/, so a case never passes because its header moved away.

set(cases
  # library        include                                   expected
  # The engine never sees the game or the content, not even from the app.
  "engine_core     game/progress/ProgressKeys.h              forbidden"
  "engine_core     content/Content.h                         forbidden"
  "engine_app      game/progress/ProgressKeys.h              forbidden"
  "engine_app      content/Content.h                         forbidden"
  # Within the engine a module sees the modules it links and no others.
  "engine_core     engine/render/Camera.h                    forbidden"
  "engine_ui       engine/app/App.h                          forbidden"
  "engine_core     engine/core/Log.h                         allowed"
  "engine_core     engine/math/Rotation.h                    allowed"
  "engine_app      engine/ui/Label.h                         allowed"
  # The game sees the engine but not the app, and never the content.
  "game_ride       engine/app/App.h                          forbidden"
  "game_ride       content/Content.h                         forbidden"
  "game_ride       engine/render/Camera.h                    allowed"
  # A game subsystem sees only the subsystems it stands on.
  "game_progress   game/garage/buyPopUP.h                    forbidden"
  "game_progress   game/ride/GamePlayController.h            forbidden"
  "game_ads        game/progress/ProgressKeys.h              forbidden"
  "game_menus      game/ride/GamePlayController.h            forbidden"
  "game_shop       game/ride/GamePlayController.h            forbidden"
  "game_progress   game/garage/BIKESelection.h               forbidden"
  "game_garage     game/shop/PurchaseItems.h                 forbidden"
  "game_ride       game/autopilot/Autopilot.h                forbidden"
  "game_garage     game/progress/ProgressKeys.h              allowed"
  "game_shop       game/garage/BIKESelection.h               allowed"
  "game_ride       game/garage/BIKESelection.h               allowed"
  "game_ride       game/hud/UIControl.h                      allowed"
  "game_ride       game/cameras/BIKECamera.h                 allowed"
  "game_ride       game/menus/levelSelection.h               allowed"
  "game_autopilot  game/ride/GamePlayController.h            allowed"
  # The content stands on the game and the engine below the app.
  "content         engine/app/App.h                          forbidden"
  "content         engine/ui/HouseAdCreative.h               allowed"
  "content         game/autopilot/Autopilot.h                allowed"
  # SDL, OpenGL and OpenAL belong to the engine modules that drive them: the modules above
  # them, the game and the content find no SDL header (<...> cases are system headers).
  "content         <SDL.h>                                   forbidden"
  "content         <SDL_keycode.h>                           forbidden"
  "game_menus      <SDL.h>                                   forbidden"
  "game_ride       <SDL.h>                                   forbidden"
  "engine_ui       <SDL.h>                                   forbidden"
  "engine_input    <SDL.h>                                   allowed"
  "engine_app      <SDL.h>                                   allowed"
  "content         engine/app/GameWindow.h                   forbidden"
  # The ride content's folders are the content's own: the game's headset switch never sees them.
  "game_vr         content/ride/headset/HeadsetSeat.h        forbidden"
  "content         content/ride/headset/HeadsetSeat.h        allowed"
  "content         content/Palette.h                         allowed")

foreach(var COMPILER VIEWS SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check-layers: -D${var}=... is needed")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(failures 0)
set(n 0)
foreach(case ${cases})
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 lib)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  math(EXPR n "${n} + 1")
  set(system FALSE)
  if(header MATCHES "^<(.*)>$")
    set(system TRUE)
    set(header ${CMAKE_MATCH_1})
  endif()
  if(NOT system AND NOT EXISTS ${SOURCE}/${header})
    message(SEND_ERROR "${lib} / ${header}: no such header in src/; the case needs mending")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  if(NOT EXISTS ${VIEWS}/${lib}.cmake)
    message(SEND_ERROR "${lib}: no include view (is it still a library?)")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  include(${VIEWS}/${lib}.cmake)
  set(args -std=c++20 -fsyntax-only)
  foreach(dir ${HW_INCLUDES})
    if(dir MATCHES "^${VIEWS}/")
      list(APPEND args -I${dir})
    elseif(NOT dir STREQUAL "/usr/include")
      list(APPEND args -isystem ${dir})
    endif()
  endforeach()
  foreach(def ${HW_DEFINES})
    list(APPEND args -D${def})
  endforeach()
  set(probe ${WORK}/probe${n}-${lib}.cpp)
  if(system)
    file(WRITE ${probe} "#include <${header}>\n")
  else()
    file(WRITE ${probe} "#include \"${header}\"\n")
  endif()
  execute_process(COMMAND ${COMPILER} ${args} ${probe}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE "." "\\." header_re "${header}")
  if(expected STREQUAL "forbidden")
    if(rc EQUAL 0)
      message(SEND_ERROR "${lib} may not include ${header}, yet it compiles")
      math(EXPR failures "${failures} + 1")
    elseif(NOT out MATCHES "${header_re}'?:? (No such file or directory|file not found)")
      message(SEND_ERROR "${lib} / ${header}: the compile failed for another reason:\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "ok: ${lib} cannot see ${header}")
    endif()
  elseif(expected STREQUAL "allowed")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${lib} may include ${header}, yet it does not compile:\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "ok: ${lib} sees ${header}")
    endif()
  else()
    message(FATAL_ERROR "${lib} / ${header}: expected is 'allowed' or 'forbidden', not '${expected}'")
  endif()
endforeach()

# An include climbing out of its folder ("../") is found relative to the file, past every view.
file(GLOB_RECURSE sources ${SOURCE}/*.h ${SOURCE}/*.cpp)
foreach(f ${sources})
  file(STRINGS ${f} climbs REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  if(climbs)
    file(RELATIVE_PATH rel ${SOURCE} ${f})
    message(SEND_ERROR "src/${rel} includes through \"../\": ${climbs}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The game and the content never name SDL, OpenGL or OpenAL, not even by a spelling the system
# include folder would find (<SDL2/SDL.h>, <AL/al.h>, <epoxy/gl.h>), nor the engine's headers
# at the device edge.
file(GLOB_RECURSE upper ${SOURCE}/game/*.h ${SOURCE}/game/*.cpp ${SOURCE}/content/*.h
     ${SOURCE}/content/*.cpp)
foreach(f ${upper})
  file(STRINGS ${f} devices REGEX
       "^[ \t]*#[ \t]*include[ \t]*[\"<](SDL|SDL2/|AL/|GL/|GLES|EGL/|epoxy/|engine/input/SdlKeys\\.h|engine/audio/OpenAlAudioBackend\\.h)")
  if(devices)
    file(RELATIVE_PATH rel ${SOURCE} ${f})
    message(SEND_ERROR "src/${rel} includes a device library: ${devices}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering check(s) failed")
endif()
