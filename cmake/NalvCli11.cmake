# CLI11 is header-only, and reading its header takes seconds. The files that parse a command line
# read it from one precompiled header, made once per build tree and shared by every program.
find_package(CLI11 REQUIRED)

# A precompiled header only serves compilations of the same settings, so the header's owner and
# its users are all compiled as position-independent code of one kind (-fPIC; a program's objects
# would otherwise get -fPIE).
add_library(nalv_cli11 OBJECT ${CMAKE_CURRENT_LIST_DIR}/cli11_header.cpp)
target_link_libraries(nalv_cli11 PUBLIC CLI11::CLI11)
target_precompile_headers(nalv_cli11 PRIVATE <CLI/CLI.hpp>)

# nalv_use_cli11(TARGET SOURCE...): TARGET links CLI11, and its files SOURCE (those that parse a
# command line) read it from the shared header; its other files go without it.
function(nalv_use_cli11 target)
  target_link_libraries(${target} PUBLIC CLI11::CLI11)
  target_precompile_headers(${target} REUSE_FROM nalv_cli11)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIC)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT source IN_LIST ARGN)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
