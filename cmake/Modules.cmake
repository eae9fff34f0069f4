# Folder builds: the sources of one folder compile as one translation unit, which cuts
# the build's CPU time by more than half (every file re-parses the same heavy headers).
# Grouping by folder keeps the bundles stable as files come and go elsewhere; names in
# anonymous namespaces must therefore be unique within a folder. A file that replaces
# the global allocator, or one listed in KESTREL_FOLDER_BUILD_SOLO, compiles on its own.
option(KESTREL_FOLDER_BUILD "Compile each source folder as one translation unit" ON)
# Files whose file-local helpers share a name with a neighbour's (and the Vorbis
# library's code, which a neighbour sees as declarations only).
set(KESTREL_FOLDER_BUILD_SOLO
  engine/audio/stb_vorbis_decoder.cpp
  engine/render/particle_system.cpp
  game/audio/toggle_setting.cpp
  game/battle/game_controller_battle.cpp
  game/battle/game_controller_formation.cpp
  game/battle/game_controller_purchase.cpp
  game/battle/game_fake_controller.cpp
  game/data/tables/table_check.cpp
  game/rewards/popup_offer.cpp
  game/scenes/boss_templates.cpp
  game/scenes/reward_popups.cpp
  game/scenes/tutorial_content_victory.cpp
  game/scenes/unit_popups.cpp
  game/services/ads/custom_ads_unit.cpp
  game/services/connectivity/zeo_const.cpp
  game/shell/ui_game_controller.cpp
  tests/engine/ai/composite_test.cpp
  tests/engine/ai/decorator_test.cpp
  tests/engine/ai/event_test.cpp
  tests/engine/render/camera_test.cpp
  tests/app/progress_kill_test.cpp
  tests/game/battlefield/map_environment_test.cpp
  tests/game/faults/damaged_tables_test.cpp
  tests/game/faults/remote_config_faults_test.cpp
  tests/game/services/startup/user_activity_test.cpp)

function(kestrel_folder_build target)
  if(NOT KESTREL_FOLDER_BUILD)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A .cpp inside a bundle is no longer the main file, so gcc would warn about
  # anonymous-namespace types in coroutine frames as if they came from a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    if(rel IN_LIST KESTREL_FOLDER_BUILD_SOLO)
      continue()
    endif()
    file(STRINGS ${src} replaces_new REGEX "operator new")
    if(replaces_new)
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${target}_${dir}" group)
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()

# kestrel_module(NAME DIRS dir... [FILES file...] [ROOT dir] [DEPS target...])
# A static library of every .cpp below the given folders and of the given files (an
# interface library while there are no sources yet, so the tree configures from the
# first commit on). It compiles against the include root ROOT: the engine's
# (build/floors/engine) unless a game floor names its own.
function(kestrel_module name)
  cmake_parse_arguments(M "" "ROOT" "DIRS;FILES;DEPS" ${ARGN})
  if(NOT M_ROOT)
    set(M_ROOT ${KESTREL_ENGINE_ROOT})
  endif()
  set(srcs ${M_FILES})
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC kestrel_deps ${M_DEPS} PRIVATE kestrel_options)
    target_include_directories(${name} PRIVATE ${M_ROOT})
    kestrel_folder_build(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kestrel_deps ${M_DEPS})
  endif()
endfunction()

# kestrel_test_dir(DIR LIBS...): one test program per folder below tests/.
function(kestrel_test_dir dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${srcs} ${KESTREL_TEST_SUPPORT})
  target_link_libraries(${tname} PRIVATE ${ARGN} kestrel_test_support GTest::gtest GTest::gmock GTest::gtest_main
                                          kestrel_headers kestrel_options)
  target_compile_definitions(${tname} PRIVATE KESTREL_SOURCE_CONTENT_DIR="${KESTREL_SOURCE_CONTENT_DIR}")
  kestrel_folder_build(${tname})
  # A folder's lsan.supp: the leak checker's suppressions for that program, read with
  # thread-local storage left unscanned (see the file for why).
  set(lsan_env "")
  set(supp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/lsan.supp)
  if(KESTREL_SANITIZE AND EXISTS ${supp})
    set(lsan_env "LSAN_OPTIONS=set:use_tls=0:suppressions=${supp}")
  endif()
  gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${tname}."
    PROPERTIES ENVIRONMENT "KESTREL_CONTENT=${PROJECT_SOURCE_DIR}/content"
               ENVIRONMENT_MODIFICATION "${lsan_env}")
endfunction()
