# The web build: the same engine and game compiled by emscripten for wasm32, with the
# browser platform of engine/platform/web in place of SDL, libcurl and OpenSSL.
# Configured by scripts/web (emcmake); the top CMakeLists.txt hands over to this file.
#
# Only header-only libraries come from the system: their headers are linked into a
# folder of their own, as the system include folder would bring the host's C library.

set(KESTREL_WEB_CONTENT_ROOT "/content" CACHE STRING "Where the packed content sits in the page's file system")
option(KESTREL_WEB_CONTENT "Pack content/ into the page" ON)

set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm fmt CLI stb)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(kestrel_options INTERFACE)
# Routines hand over to each other by tail calls (symmetric transfer).
target_compile_options(kestrel_options INTERFACE -Wall -Wextra -Wpedantic -mtail-call)
target_link_options(kestrel_options INTERFACE -mtail-call)
if(KESTREL_WERROR)
  target_compile_options(kestrel_options INTERFACE -Werror)
endif()
# The platform's <coroutine> comes first: this libc++ has only the experimental header.
target_include_directories(kestrel_options BEFORE INTERFACE ${CMAKE_SOURCE_DIR}/engine/platform/web/include)
target_include_directories(kestrel_options INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(kestrel_options SYSTEM INTERFACE ${web_headers})
target_compile_definitions(kestrel_options INTERFACE
  KESTREL_SOURCE_CONTENT_DIR="${KESTREL_WEB_CONTENT_ROOT}"
  GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL FMT_HEADER_ONLY)

# kestrel_web_module(NAME DIRS dir... [EXCLUDE file...] [DEPS target...])
function(kestrel_web_module name)
  cmake_parse_arguments(M "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC kestrel_options ${M_DEPS})
  kestrel_folder_build(${name})
endfunction()

# Desktop-only pieces: libcurl transfers, the SDL window, SDL_ttf and SDL_mixer.
kestrel_web_module(kestrel_engine
  DIRS engine/core engine/content engine/store engine/input engine/net engine/tween engine/pool
       engine/ai engine/physics engine/render engine/ui engine/audio engine/platform/process engine/platform/headless
  EXCLUDE engine/net/curl_transfer.cpp engine/net/web_requests.cpp engine/net/url_parts.cpp)
kestrel_web_module(kestrel_engine_web
  DIRS engine/platform/sdl engine/platform/web
  EXCLUDE engine/platform/sdl/sdl_app.cpp engine/platform/sdl/gl_window.cpp
          engine/platform/sdl/font_library.cpp engine/platform/sdl/sdl_mixer_backend.cpp
  DEPS kestrel_engine)
kestrel_web_module(kestrel_game DIRS game EXCLUDE game/sim/sim_command.cpp DEPS kestrel_engine)

add_executable(kestrel app/web/main.cpp app/game_script_hooks.cpp)
target_link_libraries(kestrel PRIVATE kestrel_game kestrel_engine_web kestrel_engine)
set_target_properties(kestrel PROPERTIES SUFFIX ".js")
target_link_options(kestrel PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -lidbfs.js -lopenal "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/kestrel_library.js" -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_htons,_ntohs)
if(KESTREL_WEB_CONTENT)
  target_link_options(kestrel PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@${KESTREL_WEB_CONTENT_ROOT}")
endif()
