# nalv_add_resources(TARGET SCRIPT MODULE name FUNCTION name [HEADER path] [INCLUDE_DIRS dir ...])
#
# Compiles the resource script SCRIPT with tools/rc at build time and adds the generated table
# to TARGET. The table registers itself under the module name MODULE when the module is loaded.
# FUNCTION names the module's own function that returns its instance handle; it is declared in
# the generated header HEADER (by default <folder>/<target>_resources.h), which is found from
# the top of ${CMAKE_BINARY_DIR}/generated, so a target writes #include "res/..._resources.h".
include_guard(GLOBAL)

function(nalv_add_resources target script)
  cmake_parse_arguments(R "" "MODULE;FUNCTION;HEADER" "INCLUDE_DIRS" ${ARGN})
  if(NOT R_MODULE OR NOT R_FUNCTION)
    message(FATAL_ERROR "nalv_add_resources(${target}): MODULE and FUNCTION are required")
  endif()
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT R_HEADER)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(R_HEADER ${folder}/${target}_resources.h)
  endif()

  set(generated_root ${CMAKE_BINARY_DIR}/generated)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(include_args)
  foreach(dir ${R_INCLUDE_DIRS})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir})
  endforeach()

  # The header only declares the function, so it is written now rather than at build time:
  # sources of other targets that include it never wait for the compiler.
  file(CONFIGURE OUTPUT ${generated_root}/${R_HEADER} CONTENT
"// The resource instance of the module \"${R_MODULE}\", whose table nalv_rc compiles from
// ${script}.
#pragma once

#include \"platform/gdi/resource.h\"

// The module's instance handle, for LoadStringA, FindResourceData and the bitmap loaders.
__attribute__((visibility(\"hidden\"))) HINSTANCE ${R_FUNCTION}();
" @ONLY)

  add_custom_command(
    OUTPUT ${source}
    COMMAND nalv_rc ${script_path} --module ${R_MODULE} --function ${R_FUNCTION}
            --output ${source} --depfile ${source}.d ${include_args}
    DEPENDS nalv_rc ${script_path}
    DEPFILE ${source}.d
    COMMENT "Compiling the resources of ${R_MODULE} from ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PUBLIC ${generated_root})
  target_link_libraries(${target} PUBLIC platform)
endfunction()
