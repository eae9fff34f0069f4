# cmake -DBUILD_DIR=<build tree> -P check_floors.cmake
# Builds the two probes of tests/layers: the one that stays on its floor must build,
# the one that reaches up must fail, and fail on that include.
function(build_probe name result output)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_probe_${name}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

build_probe(reaches_down down_code down_out)
if(NOT down_code EQUAL 0)
  message(FATAL_ERROR "A file that includes only its own floor and the engine did not build:\n${down_out}")
endif()
build_probe(reaches_up up_code up_out)
if(up_code EQUAL 0)
  message(FATAL_ERROR "A file of the base floor that includes the shell built: the floors are not enforced")
endif()
if(NOT up_out MATCHES "game/shell/main_controller\\.h")
  message(FATAL_ERROR "The probe that reaches up failed, but not on its include of the shell:\n${up_out}")
endif()
message(STATUS "The base floor cannot include the shell: ${BUILD_DIR}")
