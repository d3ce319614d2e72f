# nalv_add_fuzz_target(NAME LIBS lib ... [SOURCE file])
#
# A fuzz target is NAME_fuzz.cpp beside this file (or SOURCE) defining LLVMFuzzerTestOneInput,
# with its inputs in corpus/NAME/ and, if wanted, a libFuzzer dictionary in dict/NAME.dict.
# Every build replays the corpus through the target as the CTest test fuzz_NAME (label "fuzz"),
# so the sanitizer builds check each input too. With clang and NALVWEB_FUZZ=ON the target is
# also built as the libFuzzer binary NAME_fuzzer, which scripts/fuzz runs.
option(NALVWEB_FUZZ "Also build the fuzz targets as libFuzzer binaries (clang only)" OFF)
if(NALVWEB_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "NALVWEB_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
if(NALVWEB_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
  # libFuzzer learns only from code compiled with coverage; the libraries under test need it too.
  message(WARNING "NALVWEB_FUZZ without -fsanitize=fuzzer-no-link in CMAKE_CXX_FLAGS: "
                  "the libraries are not instrumented; scripts/fuzz configures them right")
endif()

function(nalv_add_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "LIBS" ${ARGN})
  if(NOT F_SOURCE)
    set(F_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
  endif()
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name} has no corpus folder ${corpus}")
  endif()

  add_executable(${name}_replay ${F_SOURCE})
  target_link_libraries(${name}_replay PRIVATE nalv_fuzz_replay ${F_LIBS})
  add_test(NAME fuzz_${name} COMMAND ${name}_replay ${corpus})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 120)
  set_property(GLOBAL APPEND PROPERTY NALV_ALL_TESTS ${name}_replay)

  if(NALVWEB_FUZZ)
    add_executable(${name}_fuzzer ${F_SOURCE})
    target_link_libraries(${name}_fuzzer PRIVATE ${F_LIBS})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
