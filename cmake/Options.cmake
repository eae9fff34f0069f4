# Two interface targets carry what the project's targets share.
#
# kestrel_options: how the project compiles its own code (warnings, warnings as
# errors, the sanitizers). Every project target links it PRIVATE, so none of it
# reaches a consumer of our libraries. One exception is deliberate: a static library
# passes its private links on as link-only, so a program that links an instrumented
# library also links the sanitizer runtime that library's objects call into; the
# compile flags and -Werror stay with the library.
#
# kestrel_deps: the libraries and definitions our headers use. Libraries link it
# PUBLIC: it is their interface. Each library compiles against an include root of its
# own floor (cmake/Floors.cmake), never the whole tree.
#
# kestrel_headers: that, and the source root as the include path: what programs and
# tests compile against.
add_library(kestrel_options INTERFACE)
target_compile_options(kestrel_options INTERFACE -Wall -Wextra -Wpedantic)
if(KESTREL_WERROR)
  target_compile_options(kestrel_options INTERFACE -Werror)
endif()
# g++ 12 at -O3 reports a -Wrestrict overlap inside std::string's own copy when a text
# is put in front of a string ("x" + std::move(s), which inserts at position 0): the
# optimiser loses the length bound insert has just checked and sizes the copy at
# 2^63 bytes. The copy cannot overlap; later g++ releases no longer report it. The
# warning stays on and is printed; only for g++ 12 does it not stop the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kestrel_options INTERFACE -Wno-error=restrict)
endif()
if(KESTREL_SANITIZE)
  target_compile_options(kestrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kestrel_options INTERFACE -fsanitize=address,undefined)
endif()

add_library(kestrel_deps INTERFACE)
target_compile_definitions(kestrel_deps INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(kestrel_deps INTERFACE nlohmann_json::nlohmann_json glm::glm fmt::fmt Threads::Threads)

add_library(kestrel_headers INTERFACE)
target_include_directories(kestrel_headers INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
target_link_libraries(kestrel_headers INTERFACE kestrel_deps)

# The source tree's content folder, for the programs that run from the build tree
# (the game finds it there; tests copy from it). Never part of a library's interface.
set(KESTREL_SOURCE_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)

