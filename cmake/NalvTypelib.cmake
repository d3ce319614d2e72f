# nalv_add_typelib(NAME SOURCE [INCLUDE_DIRS dir ...])
#
# Compiles the type-library source SOURCE with tools/typelib at build time into
# ${CMAKE_CURRENT_BINARY_DIR}/NAME.tlb and adds the custom target NAME that builds it. A resource
# script embeds the file with `1 TYPELIB "NAME.tlb"`: give nalv_add_resources
# INCLUDE_DIRS ${CMAKE_CURRENT_BINARY_DIR} (or the folder where NAME was added) and make the
# resources' target depend on NAME (add_dependencies), so the file exists before it is embedded.
# The file's path is also left in the target property TYPELIB_FILE.
include_guard(GLOBAL)

function(nalv_add_typelib name source)
  cmake_parse_arguments(T "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(source_path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.tlb)
  set(include_args)
  foreach(dir ${T_INCLUDE_DIRS})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir})
  endforeach()

  add_custom_command(
    OUTPUT ${output}
    COMMAND nalv_typelib ${source_path} --output ${output} --depfile ${output}.d ${include_args}
    DEPENDS nalv_typelib ${source_path}
    DEPFILE ${output}.d
    COMMENT "Compiling the type library ${name} from ${source}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${output})
  set_target_properties(${name} PROPERTIES TYPELIB_FILE ${output})
endfunction()
