# The game in floors. Each floor is one library over a few folders of game/, and it
# sees only its own folders and the floors below it: it compiles against an include
# root of its own (build/floors/<floor>/) that holds links to exactly those folders
# and to engine/. An #include that reaches up a floor names a file that is not there,
# and the build stops on it. The engine's modules compile against build/floors/engine,
# which holds engine/ alone.
#
# Programs and tests compile against the whole source tree (kestrel_headers).

set(KESTREL_FLOORS_DIR ${PROJECT_BINARY_DIR}/floors)

# kestrel_floor_root(FLOOR path...): build/floors/FLOOR with a link to each path of the
# source tree (a folder or a single header). Links left from an earlier configure go
# first, so a folder taken off a floor disappears from its root too.
function(kestrel_floor_root floor)
  set(root ${KESTREL_FLOORS_DIR}/${floor})
  if(EXISTS ${root})
    file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
    foreach(entry IN LISTS old)
      if(IS_SYMLINK ${entry})
        file(REMOVE ${entry})
      endif()
    endforeach()
  endif()
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  set_property(GLOBAL PROPERTY KESTREL_FLOOR_PATHS_${floor} ${ARGN})
endfunction()

# kestrel_floor(NAME DIRS dir... [FILES file...] [BELOW floor] [DEPS target...]):
# the library kestrel_game_NAME over the .cpp files below DIRS (and FILES), linking
# the floor BELOW it and seeing only what that floor sees plus its own paths.
function(kestrel_floor name)
  cmake_parse_arguments(F "" "BELOW" "DIRS;FILES;DEPS" ${ARGN})
  set(paths ${F_DIRS} ${F_FILES})
  set(deps ${F_DEPS})
  if(F_BELOW)
    get_property(below GLOBAL PROPERTY KESTREL_FLOOR_PATHS_${F_BELOW})
    list(PREPEND paths ${below})
    list(APPEND deps kestrel_game_${F_BELOW})
  else()
    list(PREPEND paths engine)
  endif()
  kestrel_floor_root(${name} ${paths})
  set(files)
  foreach(f IN LISTS F_FILES)
    if(f MATCHES "\\.cpp$")
      list(APPEND files ${PROJECT_SOURCE_DIR}/${f})
    endif()
  endforeach()
  kestrel_module(kestrel_game_${name} DIRS ${F_DIRS} FILES ${files} ROOT ${KESTREL_FLOORS_DIR}/${name} DEPS ${deps})
endfunction()

kestrel_floor_root(engine engine)
set(KESTREL_ENGINE_ROOT ${KESTREL_FLOORS_DIR}/engine)
